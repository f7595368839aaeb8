// One colour button of the showroom's colour picker: shows its palette entry's name and swatch
// while its panel has a car, and repaints that car when clicked.
#pragma once

#include "app/GameInstance.h"
#include "cars/CarColor.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class UIColorHandler;

class CarPaintButton : public Behaviour {
    ARDENO_BEHAVIOUR(CarPaintButton, Behaviour)
public:
    Ref<GameInstance> _gameInstance;
    Ref<Text> ColorText;
    Ref<Image> ColorImage;
    Ref<UIColorHandler> colorHandler;
    ColorStyle colorStyle;
    Ref<Button> ThisButton;

    static void Describe(TypeBuilder<CarPaintButton>& t);

    void ButtonClick();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace ardeno
