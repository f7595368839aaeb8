// One colour button of the AR screen: a swatch of a palette colour; pressing it repaints the AR
// screen's selected car in that colour, then tells the row. Interactable exactly when its colour
// is not the car's current one.
#pragma once

#include <functional>

#include "app/GameInstance.h"
#include "cars/CarColor.h"
#include "platform/scene_object.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class UIButtonCarSelector : public Behaviour {
    ARDENO_BEHAVIOUR(UIButtonCarSelector, Behaviour)
public:
    Ref<GameInstance> _gameinstance;
    ColorStyle _colorStyle;
    Ref<Image> _imgCarColor;
    Ref<Button> _btnColorSelect;
    std::function<void()> _onSelected;

    static void Describe(TypeBuilder<UIButtonCarSelector>& t);

    void Inittlize(const ColorStyle& colorStyle);
    void ValidateSelectedColor(ColorType currentCarColor);
    // Makes onSelected the only selection action.
    void AddOnSelectedListener(std::function<void()> onSelected);
    void RemovenSelectedListener();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void OnClickButton();
};

}  // namespace ardeno
