// The AR screen: the name of the car recognised on the page, its tagline the first time it is
// unlocked, the colour buttons that repaint it, and the way back to the main menu (button or
// escape). Driven by the page handlers through InitializedCar, ShowTagline and DeinitializedCar;
// registered in the app object as UIAR when created.
#pragma once

#include "app/UserInterface.h"
#include "cars/TheCar.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class UICarColorSelector;

class ARUIHandler : public UserInterface {
    ARDENO_BEHAVIOUR(ARUIHandler, UserInterface)
public:
    Ref<TheCar> SelectedCar;
    Ref<UICarColorSelector> _uiCarColorSelector;
    Ref<Button> btnBackToMenu;
    Ref<Text> _txtCarName;
    Ref<Image> _imgCarTagline;

    static void Describe(TypeBuilder<ARUIHandler>& t);

    void InitializedCar(TheCar* car);
    void DeinitializedCar(TheCar* car);
    void ShowTagline(ArdenoCarModel carModel);
    bool IsSelectedCarActived() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void PressBack();
    // Bindable from content; nothing on this screen offers it.
    void OpenInteriorScene();
};

}  // namespace ardeno
