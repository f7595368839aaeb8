// The showroom overlay shown while a car stands on the turntable: the car's name and type, back,
// and the buttons that open the colour picker, the specification panel, the compare-with picker
// and the interior; the free view switch; and the showroom's back logic, which closes the
// innermost open panel first and only then returns the car to the catalogue.
#pragma once

#include "app/UserInterface.h"
#include "cars/TheCar.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class CameraFollow;
class UICatalogueHandler;
class UIColorHandler;
class UISpecification;
class UICompareWith;

class ShowroomUIHandler : public UserInterface {
    ARDENO_BEHAVIOUR(ShowroomUIHandler, UserInterface)
public:
    Ref<CameraFollow> cameraFollower;
    Ref<UICatalogueHandler> catalogueHandler;
    Ref<SceneObject> HeadTransform;
    Ref<TheCar> SelectedCar;
    Ref<Text> CarNameText;
    Ref<Text> CarTypeText;
    Ref<SceneObject> LayoutButton;
    Ref<SceneObject> LayoutColorPicker;
    Ref<UIColorHandler> ColorPicker;
    Ref<SceneObject> LayoutSpecification;
    Ref<UISpecification> Specificator;
    Ref<UICompareWith> _uiCompareWith;
    Ref<CanvasGroup> canvasGroup;
    Ref<SceneObject> FreeViewTouchPlace;
    Ref<Button> btnBack;
    Ref<Button> btnPickColor;
    Ref<Button> btnInterior;
    Ref<Button> btnCompare;
    Ref<Button> btnSpecification;

    static void Describe(TypeBuilder<ShowroomUIHandler>& t);

    void UiCarInitialize(TheCar* car);
    void OpenPanel(bool isActive);
    void OpenMenu();
    void OpenCompare();
    void PressBack();
    void OpenFreeView();
    void CloseFreeView();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void OpenColorPicker();
    void OpenSpecification();
    void openInteriorScene();
    void UISet();
    void ShowOverlayControls();
};

}  // namespace ardeno
