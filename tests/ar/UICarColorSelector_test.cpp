// The colour row against cars with more and fewer colours than it has buttons: the buttons show
// the car's colours in list order as far as they go, surplus buttons hide, the current colour's
// button is the one greyed out, and the colour name follows a repaint.
#include "ar/UICarColorSelector.h"

#include <gtest/gtest.h>

#include <vector>

#include "ar/UIButtonCarSelector.h"
#include "platform/world.h"

namespace ardeno {
namespace {

void Frame(World& w) {
    w.RunFirstFrameStep();
    w.RunUpdateStep();
    w.RunAfterUpdateStep();
    w.EndFrame();
}

struct RowCase {
    size_t buttons;
    std::vector<ColorType> colours;
};

TEST(UICarColorSelectorTest, OffersAsManyColoursAsThereAreButtonsInListOrder) {
    const std::vector<ColorType> five = {ColorType::SignalRed, ColorType::ChalkWhite, ColorType::AbyssBlue,
                                         ColorType::JetBlackPearl, ColorType::SageGreenPearl};
    for (const RowCase& c :
         {RowCase{3, five}, RowCase{5, {five.begin(), five.begin() + 3}}, RowCase{5, five}}) {
        World world;
        SceneObject* carObject = world.CreateObject("Car");
        auto* paint = carObject->AddBehaviour<BodyPaint>();
        paint->CarColorList = c.colours;
        paint->Paint(c.colours[1]);
        auto* car = carObject->AddBehaviour<TheCar>();

        SceneObject* label = world.CreateObject("ColourName");
        auto* text = label->AddBehaviour<Text>();
        SceneObject* rowObject = world.CreateObject("Row");
        std::vector<UIButtonCarSelector*> buttons;
        for (size_t i = 0; i < c.buttons; ++i) {
            SceneObject* b = world.CreateObject("Colour", &rowObject->GetTransform());
            b->AddBehaviour<Image>();
            b->AddBehaviour<Button>();
            buttons.push_back(b->AddBehaviour<UIButtonCarSelector>());
        }
        auto* row = rowObject->AddBehaviour<UICarColorSelector>();
        row->_txtColor = text;
        for (UIButtonCarSelector* b : buttons) row->_btnCarSelector.push_back(b);
        Frame(world);
        EXPECT_FALSE(rowObject->ActiveSelf());
        EXPECT_FALSE(label->ActiveSelf());

        row->Initilize(car);
        EXPECT_TRUE(rowObject->ActiveSelf());
        EXPECT_TRUE(label->ActiveSelf());
        EXPECT_EQ(text->text, *CarColor::GetColorStyle(c.colours[1]).ColorName);
        for (size_t i = 0; i < c.buttons; ++i) {
            SCOPED_TRACE(testing::Message()
                         << c.buttons << " buttons, " << c.colours.size() << " colours, button " << i);
            EXPECT_EQ(buttons[i]->Object().ActiveSelf(), i < c.colours.size());
            if (i >= c.colours.size()) continue;
            EXPECT_EQ(buttons[i]->_colorStyle.colorType, c.colours[i]);
            EXPECT_EQ(buttons[i]->_imgCarColor->color,
                      CarColor::GetColorStyle(c.colours[i]).UIcolor().ToColor());
            EXPECT_EQ(buttons[i]->_btnColorSelect->interactable, i != 1);
        }

        // A repaint from elsewhere, then the refresh a button asks for after painting.
        paint->Paint(c.colours[0]);
        row->OnSomeButtonSelected();
        EXPECT_EQ(text->text, *CarColor::GetColorStyle(c.colours[0]).ColorName);
        EXPECT_FALSE(buttons[0]->_btnColorSelect->interactable);
        EXPECT_TRUE(buttons[1]->_btnColorSelect->interactable);
    }
}

}  // namespace
}  // namespace ardeno
