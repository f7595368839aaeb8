// The colour picker of the shipped scene: its full height from the button layout (the worked
// examples), which buttons show which colours, and the growth and shrinking over scaled time.
#include "cars/BodyPaint.h"
#include "showroom/CarPaintButton.h"
#include "showroom_support.h"

namespace ardeno {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class ColourPicker : public ShowroomSuite {
protected:
    // A paint controller offering the first n of nine palette colours.
    static BodyPaint* Paint(size_t n) {
        SceneObject* o = World::Current().CreateObject("Paint");
        auto* paint = o->AddBehaviour<BodyPaint>();
        const std::vector<ColorType> offered = {
            ColorType::ChalkWhite,       ColorType::JetBlackPearl,   ColorType::SignalRed,
            ColorType::GraphiteMetallic, ColorType::AbyssBlue,       ColorType::SageGreenPearl,
            ColorType::CloudWhite,       ColorType::WineRedMetallic, ColorType::SunflowerYellow};
        paint->CarColorList.assign(offered.begin(), offered.begin() + static_cast<long>(n));
        return paint;
    }
    static float ButtonHeight(size_t i) {
        return ColorPicker().carPaintButtonList[i]->GetBehaviour<RectTransform>()->sizeDelta.y;
    }
};

TEST_F(ColourPicker, FullHeightWorkedExamples) {
    OpenOnCar();
    UIColorHandler& picker = ColorPicker();
    const float title = picker.RectTitle->sizeDelta.y;
    const float spacing = picker.ColorButtonLayout->spacing;
    const float paddings =
        static_cast<float>(picker.ColorButtonLayout->padding.top + picker.ColorButtonLayout->padding.bottom);
    struct Case {
        int colours;  // -1: no car
        int active;
        float buttonHeights;  // of the buttons at positions 1 to 4 that are in use
    };
    const Case cases[] = {
        {3, 3, ButtonHeight(1) + ButtonHeight(2)},
        {1, 1, 0.0f},
        {-1, 0, 0.0f},
        {9, 8, ButtonHeight(1) + ButtonHeight(2) + ButtonHeight(3) + ButtonHeight(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        BodyPaint* paint = c.colours < 0 ? nullptr : Paint(static_cast<size_t>(c.colours));
        picker.InitializePainter(paint);
        EXPECT_EQ(picker.TotalActiveButton, c.active);
        EXPECT_FLOAT_EQ(picker.PanelHeightSize, title + spacing * static_cast<float>(c.active - 1) - 2.0f +
                                                    paddings + c.buttonHeights);
        for (size_t i = 0; i < picker.carPaintButtonList.size(); ++i) {
            CarPaintButton& button = *picker.carPaintButtonList[i];
            EXPECT_EQ(button.Object().ActiveSelf(), static_cast<int>(i) < c.active);
            EXPECT_EQ(button.colorHandler.Get(), &picker);
            if (static_cast<int>(i) < c.active) {
                EXPECT_EQ(button.colorStyle.colorType, paint->CarColorList[i]);
            }
        }
    }
    // Eight buttons of height 100: exactly four heights enter.
    for (const Ref<CarPaintButton>& b : picker.carPaintButtonList)
        b->GetBehaviour<RectTransform>()->sizeDelta.y = 100;
    picker.InitializePainter(Paint(8));
    EXPECT_FLOAT_EQ(picker.PanelHeightSize, title + spacing * 7 - 2.0f + paddings + 400.0f);
}

TEST_F(ColourPicker, OpensInOnePointTwoSecondsAndClosesInOnePointFour) {
    OpenOnCar();
    UIColorHandler& picker = ColorPicker();
    picker.RectTitle->sizeDelta.y = 100;
    picker.Speed = 500;
    picker.PanelHeightSize = 700;
    Click(Overlay().btnPickColor);
    RectTransform& rect = *picker.ThisRect;
    // The reset of the previous closing used the title height of the scene; start from 100.
    rect.sizeDelta.y = 100;
    int frames = 0;
    while (rect.sizeDelta.y < 700.0f && frames < 200) {
        Frames(1);
        ++frames;
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -0.5f * rect.sizeDelta.y);
    }
    // 600 units at 500 per second; the per-frame sums of 500/60 may need one frame more to land.
    EXPECT_NEAR(frames * kStep, 1.2f, kStep + 1e-4f);
    Escape();  // back closes the picker fully
    EXPECT_TRUE(picker.IsFullClose);
    frames = 1;
    while (rect.sizeDelta.y > 0.0f && frames < 200) {
        if (frames == 40) Click(picker.btnClose);  // a close press while closing keeps it closing
        Frames(1);
        ++frames;
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -0.5f * rect.sizeDelta.y);
    }
    EXPECT_NEAR(frames * kStep, 1.4f, kStep + 1e-4f);  // 700 units at 500 per second
    EXPECT_TRUE(picker.Object().ActiveSelf());
    Frames(1);
    EXPECT_FALSE(picker.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 100.0f);  // reset to the title's height when disabled
    EXPECT_FALSE(picker.IsFullClose);
}

TEST_F(ColourPicker, ReopenedWhileClosingGrowsAgain) {
    struct Case {
        const char* what;
        bool toNothing;  // reopened in the frame after its height reached 0
    };
    for (const Case c : {Case{"half way", false}, Case{"at nothing", true}}) {
        SCOPED_TRACE(c.what);
        OpenOnCar();
        UIColorHandler& picker = ColorPicker();
        Click(Overlay().btnPickColor);
        Seconds(1.0f);
        Escape();
        RectTransform& rect = *picker.ThisRect;
        const float target = c.toNothing ? 0.0f : picker.PanelHeightSize / 2.0f;
        for (int frames = 0; rect.sizeDelta.y > target && frames < 200; ++frames) Frames(1);
        ASSERT_TRUE(picker.Object().ActiveSelf());
        Click(Overlay().btnPickColor);
        Seconds(1.0f);
        EXPECT_TRUE(picker.Object().ActiveSelf());
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, picker.PanelHeightSize);
        EXPECT_FALSE(Shown(Overlay().LayoutButton));
        // Its close button still closes it and brings the buttons back.
        Click(picker.btnClose);
        Seconds(1.0f);
        EXPECT_FALSE(picker.Object().ActiveSelf());
        EXPECT_TRUE(Shown(Overlay().LayoutButton));
    }
}

TEST_F(ColourPicker, ButtonsShowTheirColourAndRepaint) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Click(Overlay().btnPickColor);
    Frames(2);
    CarPaintButton& second = *ColorPicker().carPaintButtonList[1];
    const BodyPaint& paint = *Manager().ChoosenCar->bodyPaint;
    const ColorStyle style = CarColor::GetColorStyle(paint.CarColorList[1]);
    EXPECT_EQ(second.ColorText->text, *style.ColorName);
    EXPECT_EQ(second.ColorImage->color, style.UIcolor().ToColor());
    events_.clear();
    Click(second.ThisButton);
    EXPECT_EQ(Count("sfx Audio/Tap"), 1);
    EXPECT_EQ(paint.CurrentCarColor(), paint.CarColorList[1]);
}

}  // namespace
}  // namespace ardeno
