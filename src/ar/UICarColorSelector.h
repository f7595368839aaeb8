// The AR screen's row of colour buttons: one button per colour the car is offered in (as many as
// there are buttons, in the car's list order; the rest hidden), the current colour's button
// greyed out, and the current colour's name. Starts hidden; shown for a car, hidden again on lost.
#pragma once

#include <vector>

#include "cars/TheCar.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class UIButtonCarSelector;

class UICarColorSelector : public Behaviour {
    ARDENO_BEHAVIOUR(UICarColorSelector, Behaviour)
public:
    Ref<TheCar> _selectedCar;
    Ref<Text> _txtColor;
    std::vector<Ref<UIButtonCarSelector>> _btnCarSelector;

    static void Describe(TypeBuilder<UICarColorSelector>& t);

    void Initilize(TheCar* car);
    void OnSomeButtonSelected();
    void Deactive();

protected:
    void OnFirstFrame() override;

private:
    void ShowCurrentColor(TheCar* car);
};

}  // namespace ardeno
