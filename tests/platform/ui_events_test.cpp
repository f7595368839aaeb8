// The pointer pass over a scroll view of buttons: a press that stays within the drag threshold
// clicks its button on release; one that travels past it (the threshold grows with the pixel
// density) is a drag that scrolls the list by the whole travel and clicks nothing.
#include "platform/ui_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/screen.h"
#include "platform/ui_layout.h"
#include "platform/ui_scroll.h"
#include "platform/world.h"

namespace ardeno {
namespace {

class PointerPass : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        InputFeed::Reset();
        world.CreateObject("EventSystem")->AddBehaviour<EventSystem>();
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddBehaviour<RectTransform>();
        canvas->AddBehaviour<Canvas>();
        SceneObject* view = Element("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        SceneObject* viewport = Element("Viewport", view, {0, 0}, {1, 1}, {0, 0});
        SceneObject* content = Element("Content", viewport, {0, 1}, {1, 1}, {0, 0});
        content->GetBehaviour<RectTransform>()->pivot = {0, 1};
        content->AddBehaviour<VerticalLayoutGroup>()->controlChildWidth = true;
        content->AddBehaviour<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            SceneObject* row = Element("Row", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100});
            row->AddBehaviour<Image>();
            row->AddBehaviour<Button>()->AddListener([this] { ++clicks; });
        }
        scroll = view->AddBehaviour<ScrollRect>();
        scroll->content = content->GetBehaviour<RectTransform>();
        scroll->viewport = viewport->GetBehaviour<RectTransform>();
        Frame();
    }
    void TearDown() override {
        Screen::SetPixelsPerPoint(1.0f);
        InputFeed::Reset();
    }
    SceneObject* Element(const char* name, SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 size) {
        SceneObject* o = world.CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddBehaviour<RectTransform>();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->sizeDelta = size;
        return o;
    }
    void Frame() {
        InputFeed::BeginFrame();
        EventSystem::ProcessPointer();
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.RunAfterUpdateStep();
        world.EndFrame();
    }
    // Press at the centre of the list, visit each offset in turn (one frame each), release.
    void Gesture(const std::vector<Vector2>& offsets) {
        const Vector2 start{960, 540};
        InputFeed::SetTouches({Touch{0, start, {}, TouchPhase::Began}});
        Frame();
        Vector2 last = start;
        for (const Vector2 offset : offsets) {
            InputFeed::SetTouches({Touch{0, start + offset, start + offset - last, TouchPhase::Moved}});
            last = start + offset;
            Frame();
        }
        InputFeed::SetTouches({});
        Frame();
    }

    World world;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
};

TEST_F(PointerPass, OnlyAPressThatStaysWithinTheThresholdClicks) {
    const float range = 1000.0f - 300.0f;  // the content's overhang, canvas units (one per pixel)
    struct Case {
        const char* what;
        float density;
        std::vector<Vector2> offsets;
        bool clicks;
        float scrolledBy;  // canvas units the content moved up
    };
    const std::vector<Case> cases = {
        {"a tap that stays put", 1, {}, true, 0},
        {"a tremble within the threshold", 1, {{4, 3}, {6, -5}, {0, 0}}, true, 0},
        {"a drag up the list", 1, {{0, 6}, {0, 12}, {0, 40}}, false, 40},
        {"a drag out and back to the start", 1, {{0, 15}, {0, 0}}, false, 0},
        {"a sideways drag the list cannot follow", 1, {{30, 0}}, false, 0},
        {"15 pixels at double density", 2, {{0, 15}}, true, 0},
        {"25 pixels at double density", 2, {{0, 25}}, false, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetPixelsPerPoint(c.density);
        scroll->SetVerticalPosition(1.0f);
        clicks = 0;
        Gesture(c.offsets);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_NEAR(scroll->VerticalPosition(), 1.0f - c.scrolledBy / range, 1e-5f);
    }
}

}  // namespace
}  // namespace ardeno
