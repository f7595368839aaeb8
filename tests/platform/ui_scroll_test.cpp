// Scroll views, scrollbars and layout groups: content sized to its children, children placed in
// order from the top, the content moved by the normalized position, the scrollbar's handle share
// and drag, and the hold trigger's press and release actions.
#include "platform/ui_scroll.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout.h"
#include "platform/world.h"

namespace ardeno {
namespace {

// Builds a small scroll view in a world without a window, drives it by frames or direct pointer
// calls, and compares the resulting geometry with sums worked out by hand. The fixture nests ten
// rows in a content object, inside a viewport, inside a 400 × 300 view, with a scrollbar along the
// right edge. Scroll position is shared between the scrollbar's value, the content's offset and
// the handle's anchors, and the tests change one to check another. This counter stands apart: it
// records the actions that a hold trigger runs by name.
class HoldCounter : public Behaviour {
    ARDENO_BEHAVIOUR(HoldCounter, Behaviour)
public:
    int presses = 0, releases = 0;
    void Press() { ++presses; }
    void Release() { ++releases; }
    // The strings given here are the names by which a trigger's action entries find the methods,
    // so they must match those used in the hold test.
    static void Describe(TypeBuilder<HoldCounter>& t) {
        t.Action("Press", &HoldCounter::Press);
        t.Action("Release", &HoldCounter::Release);
    }
};
ARDENO_REGISTER_BEHAVIOUR(HoldCounter);

class ScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        canvas = world.CreateObject("Canvas");
        canvas->AddBehaviour<RectTransform>();
        canvas->AddBehaviour<Canvas>();
        view = Element("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        viewport = Element("Viewport", view, {0, 0}, {1, 1}, {0, 0});
        content = Element("Content", viewport, {0, 1}, {1, 1}, {0, 0});
        // With the pivot at the top left, the content grows downwards when its height changes, and
        // a positive vertical offset moves it up to reveal lower rows.
        content->GetBehaviour<RectTransform>()->pivot = {0, 1};
        auto* group = content->AddBehaviour<VerticalLayoutGroup>();
        // The paddings are left, right, top and bottom: the tests find rows 10 from the left, 20
        // from the top, and 30 left over below the last.
        group->padding = {10, 10, 20, 30};
        group->spacing = 5;
        group->controlChildWidth = true;
        content->AddBehaviour<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i)
            rows.push_back(Element("Row", content, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 60}));
        bar = world.CreateObject("Bar", &view->GetTransform());
        auto* barRect = bar->AddBehaviour<RectTransform>();
        // Both anchors sit on the view's right edge and span its height, so the bar is 20 wide and
        // as tall as the view, 300.
        barRect->anchorMin = {1, 0};
        barRect->anchorMax = {1, 1};
        barRect->sizeDelta = {20, 0};
        scrollbar = bar->AddBehaviour<Scrollbar>();
        scrollbar->handleRect = Element("Handle", bar, {0, 0}, {1, 1}, {0, 0})->GetBehaviour<RectTransform>();
        scroll = view->AddBehaviour<ScrollRect>();
        scroll->content = content->GetBehaviour<RectTransform>();
        scroll->viewport = viewport->GetBehaviour<RectTransform>();
        scroll->verticalScrollbar = scrollbar;
    }
    // When the two anchors coincide, the size is the element's own size. When they differ, it is
    // added to the span between them, so {0, 0} fills that span exactly.
    SceneObject* Element(const char* name, SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 size) {
        SceneObject* o = world.CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddBehaviour<RectTransform>();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->sizeDelta = size;
        return o;
    }
    // Runs the steps of one frame in order. Tests that depend on the handle's size call it first,
    // because that size follows from the fitted content height.
    void Frame() {
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.RunAfterUpdateStep();
        world.EndFrame();
    }
    RectTransform& RectOf(SceneObject* o) { return *o->GetBehaviour<RectTransform>(); }

    World world;
    SceneObject *canvas, *view, *viewport, *content, *bar;
    std::vector<SceneObject*> rows;
    Scrollbar* scrollbar;
    ScrollRect* scroll;
};

TEST_F(ScrollView, ContentFitsItsChildrenPlacedFromTheTop) {
    // Calling the layout directly, with no frame run beforehand, shows that this one call both
    // fits the content and places the rows.
    scroll->CalculateLayoutInputVertical();
    // 20 + 10 × 60 + 9 × 5 + 30
    EXPECT_FLOAT_EQ(RectOf(content).RectSize().y, 695.0f);
    EXPECT_FLOAT_EQ(RectOf(rows[0]).RectSize().x, 380.0f);  // the width less the paddings
    const ::ardeno::Rect contentRect = RectOf(content).CanvasRect();
    for (int i = 0; i < 10; ++i) {
        const ::ardeno::Rect r = RectOf(rows[i]).CanvasRect();
        // Rows advance by their height plus the spacing, 60 + 5 = 65, so the last row starts at 20
        // + 9 × 65 = 605 and ends at 665.
        EXPECT_FLOAT_EQ(contentRect.Max().y - r.Max().y, 20.0f + 65.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(r.x - contentRect.x, 10.0f);
    }
    // A row switched off leaves no gap; a nudged content height is refitted in the next frame.
    rows[0]->SetActive(false);
    // The nudge makes the height 696. The refit also drops the inactive row with its spacing,
    // giving 695 − 65 = 630.
    RectOf(content).sizeDelta.y += 1;
    Frame();
    EXPECT_FLOAT_EQ(RectOf(content).RectSize().y, 630.0f);
}

TEST_F(ScrollView, PositionMovesTheContentAndSizesTheHandle) {
    Frame();
    const float range = 695.0f - 300.0f;
    EXPECT_FLOAT_EQ(scrollbar->size, 300.0f / 695.0f);
    struct Case {
        float value, offset;
    };
    // The value 1 is the top and 0 the bottom. With a range of 395, a value of 0.25 puts the
    // content 0.75 × 395 = 296.25 up.
    for (const Case c : {Case{1.0f, 0.0f}, Case{0.0f, range}, Case{0.25f, 0.75f * range}}) {
        scrollbar->SetValue(c.value);
        Frame();
        EXPECT_FLOAT_EQ(RectOf(content).anchoredPosition.y, c.offset);
        const RectTransform& handle = *scrollbar->handleRect;
        // The handle's lower edge travels only over the part of the track that the handle does not
        // fill, so at value 1 its upper edge meets the end of the track.
        EXPECT_FLOAT_EQ(handle.anchorMin.y, c.value * (1.0f - scrollbar->size));
        EXPECT_FLOAT_EQ(handle.anchorMax.y - handle.anchorMin.y, scrollbar->size);
    }
    // Values outside 0 to 1 are clamped, not rejected.
    scrollbar->SetValue(3.0f);
    EXPECT_FLOAT_EQ(scrollbar->value, 1.0f);
}

TEST_F(ScrollView, DraggingTheContentOrTheHandleScrolls) {
    Frame();
    // Starting from the top, 39.5 of the 395 overhang is a tenth, so the value falls from 1 to
    // 0.9.
    scrollbar->SetValue(1.0f);
    // Dragging the content up by a tenth of its overhang shows what lies below.
    scroll->OnPointerDrag({}, {0, 39.5f});
    EXPECT_NEAR(scrollbar->value, 0.9f, 1e-5f);
    // Dragging the handle down by the free track length takes the value to the bottom.
    scrollbar->OnPointerDrag({}, {0, -300.0f * (1.0f - scrollbar->size)});
    EXPECT_NEAR(scrollbar->value, 0.0f, 1e-5f);
}

TEST_F(ScrollView, HoldTriggerRunsPressAndReleaseActions) {
    SceneObject* arrow = Element("Arrow", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
    auto* counter = arrow->AddBehaviour<HoldCounter>();
    auto* trigger = arrow->AddBehaviour<PointerHoldTrigger>();
    trigger->onPress = {{counter, "Press"}};
    // The same action is listed twice to show that a trigger runs all its entries, so one release
    // counts as 2.
    trigger->onRelease = {{counter, "Release"}, {counter, "Release"}};
    trigger->OnPointerDown({});
    // A drag while the pointer is held must neither repeat the press nor count as a release.
    trigger->OnPointerDrag({}, {5, 5});
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->releases, 0);
    trigger->OnPointerUp({});
    EXPECT_EQ(counter->releases, 2);
}

}  // namespace
}  // namespace ardeno
