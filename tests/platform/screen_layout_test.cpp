// Layouts that follow the screen: the canvas scaler that fits its reference at every aspect, turns
// it with the screen, keeps a least physical size and keeps to the safe area of a notched screen; portrait
// placements that swap with the screen's orientation, before the pointer meets them; and a horizontal group
// that wraps its children into centred lines when they do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/screen.h"
#include "platform/ui_layout.h"
#include "platform/ui_portrait_placement.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {
namespace {

class ScreenLayout : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.CreateObject("Canvas");
        root->AddBehaviour<RectTransform>();
        canvas = root->AddBehaviour<Canvas>();
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        Screen::SetPixelsPerPoint(1.0f);
        Screen::SetSafeInsets({});
    }
    SceneObject* Element(const char* name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 size) {
        SceneObject* o = world.CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddBehaviour<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        return o;
    }
    World world;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ScreenLayout, CanvasFitsItsReferenceTurnsWithTheScreenAndKeepsAPhysicalFloor) {
    canvas->expand = true;
    canvas->followOrientation = true;
    canvas->minPointsPerUnit = 0.5f;
    struct Case {
        int width, height;
        float pixelsPerPoint;
        Vector2 units;  // the canvas's size
    };
    const Case cases[] = {
        {1280, 720, 1, {1920, 1080}},   // the reference's own aspect
        {2340, 1080, 1, {2340, 1080}},  // wider: the height is kept, the width grows
        {1440, 1440, 1, {1920, 1920}},  // square counts as landscape
        {720, 1280, 1, {1080, 1920}},   // portrait: the reference turned
        {1080, 2400, 1, {1080, 2400}},  // taller still: the width is kept
        {390, 844, 1, {780, 1688}},     // a phone: 0.5 points a unit at least
        {1170, 2532, 3, {780, 1688}},   // the same phone counted in pixels
        {2560, 1440, 2, {1920, 1080}},  // a dense desktop screen: the reference again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Screen::SetPixelsPerPoint(c.pixelsPerPoint);
        const Rect r = canvas->CanvasRectangle();
        EXPECT_NEAR(r.width, c.units.x, 0.5f);
        EXPECT_NEAR(r.height, c.units.y, 0.5f);
        EXPECT_NEAR(canvas->CanvasToScreen({r.width, r.height}).x, c.width, 0.01f);
    }
    // Without the new settings the canvas blends width and height as before.
    canvas->expand = canvas->followOrientation = false;
    canvas->minPointsPerUnit = 0.0f;
    Screen::SetSize(720, 1280);
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt((720.0f / 1920.0f) * (1280.0f / 1080.0f)), 1e-5f);
}

// A notched phone: the canvas spans the safe area, so controls in its corners stay clear of the
// notch and the home bar in either orientation; insets that leave nothing are ignored.
TEST_F(ScreenLayout, CanvasSpansTheSafeAreaOfANotchedScreen) {
    canvas->expand = true;
    canvas->followOrientation = true;
    canvas->minPointsPerUnit = 0.5f;
    Screen::SetPixelsPerPoint(3.0f);
    RectTransform* topRight = Element("Info", root, {1, 1}, {1, 1}, {96, 96})->GetBehaviour<RectTransform>();
    topRight->pivot = {1, 1};
    RectTransform* bottomLeft =
        Element("Scan", root, {0, 0}, {0, 0}, {96, 96})->GetBehaviour<RectTransform>();
    bottomLeft->pivot = {0, 0};
    struct Case {
        const char* name;
        int width, height;
        ScreenInsets insets;
        ScreenInsets expected;
    };
    const Case cases[] = {
        {"portrait", 1170, 2532, {0, 0, 141, 102}, {0, 0, 141, 102}},
        {"landscape", 2532, 1170, {141, 141, 0, 63}, {141, 141, 0, 63}},
        {"negative insets", 1170, 2532, {-5, 0, 141, 0}, {0, 0, 141, 0}},
        {"insets that leave nothing", 1170, 2532, {600, 600, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeInsets(c.insets);
        const Vector2 max = canvas->CanvasToScreen(topRight->CanvasRect().Max());
        const Vector2 min = canvas->CanvasToScreen(bottomLeft->CanvasRect().Min());
        EXPECT_NEAR(max.x, c.width - c.expected.right, 0.01f);
        EXPECT_NEAR(max.y, c.height - c.expected.top, 0.01f);
        EXPECT_NEAR(min.x, c.expected.left, 0.01f);
        EXPECT_NEAR(min.y, c.expected.bottom, 0.01f);
    }
}

TEST_F(ScreenLayout, PortraitPlacementSwapsWithTheScreenBeforeThePointerPass) {
    canvas->expand = canvas->followOrientation = true;
    Screen::SetSize(1280, 720);
    SceneObject* button = Element("Button", root, {0.5f, 0}, {0.5f, 0}, {600, 150});
    auto* rt = button->GetBehaviour<RectTransform>();
    rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {0, 60};
    button->SetActive(false);
    auto* portrait = button->AddBehaviour<PortraitPlacement>();
    portrait->anchorMin = {0, 0};
    portrait->anchorMax = {1, 0};
    portrait->pivot = {0.5f, 0};
    portrait->anchoredPosition = {0, 120};
    portrait->sizeDelta = {-100, 150};
    button->SetActive(true);
    const Rect landscape = rt->CanvasRect();
    EXPECT_EQ(landscape, (Rect{660, 60, 600, 150}));

    // Turned while active: placed anew by the frame's first step, before presses are handled.
    Screen::SetSize(720, 1280);
    PortraitPlacement::FollowScreen();
    EXPECT_EQ(rt->CanvasRect(), (Rect{50, 120, 980, 150}));
    Screen::SetSize(1280, 720);
    PortraitPlacement::FollowScreen();
    EXPECT_EQ(rt->CanvasRect(), landscape);

    // Turned while inactive: placed when it shows again.
    button->SetActive(false);
    Screen::SetSize(390, 844);
    PortraitPlacement::FollowScreen();
    button->SetActive(true);
    EXPECT_EQ(rt->anchoredPosition, (Vector2{0, 120}));
    EXPECT_EQ(rt->anchorMax, (Vector2{1, 0}));
}

TEST_F(ScreenLayout, WrappingGroupBreaksIntoCentredLines) {
    Screen::SetSize(1280, 720);
    SceneObject* row = Element("Row", root, {0, 0}, {0, 0}, {0, 0});
    auto* rowRect = row->GetBehaviour<RectTransform>();
    rowRect->pivot = {0, 0};
    auto* group = row->AddBehaviour<HorizontalLayoutGroup>();
    group->spacing = 30;
    group->padding.top = 10;
    group->wrap = true;
    auto* fitter = row->AddBehaviour<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back(Element("Button", row, {0, 1}, {0, 1}, {300, 150})->GetBehaviour<RectTransform>());
    struct Case {
        float width;
        int perLine;
    };
    for (const Case c : {Case{1290, 4}, Case{1289, 3}, Case{700, 2}, Case{200, 1}}) {
        SCOPED_TRACE(c.width);
        rowRect->sizeDelta.x = c.width;
        LayoutRebuilder::Rebuild(*row);
        const int lines = (4 + c.perLine - 1) / c.perLine;
        EXPECT_FLOAT_EQ(rowRect->sizeDelta.y, 10 + lines * 150 + (lines - 1) * 30);
        for (int i = 0; i < 4; ++i) {
            const int line = i / c.perLine, inLine = std::min(c.perLine, 4 - line * c.perLine);
            const float lineWidth = inLine * 300.0f + (inLine - 1) * 30.0f;
            const Rect r = buttons[i]->CanvasRect();
            EXPECT_FLOAT_EQ(r.x, std::max(0.0f, (c.width - lineWidth) / 2) + (i % c.perLine) * 330.0f);
            EXPECT_FLOAT_EQ(r.y + r.height, rowRect->sizeDelta.y - 10 - line * 180.0f);
        }
    }
}

}  // namespace
}  // namespace ardeno
