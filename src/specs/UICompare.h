// The comparison screen: the turntable car and a second car side by side, both named at the top,
// their short-form specifications paired by heading in a vertically scrolling two-column list.
// While it is shown the camera circles the pair; back removes the second car and returns to the
// showroom overlay.
#pragma once

#include "app/UserInterface.h"
#include "cars/TheCar.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_scroll.h"

namespace ardeno {

class CameraFollow;
class ShowroomUIHandler;
class CHeadMiniContent;

class UICompare : public UserInterface {
    ARDENO_BEHAVIOUR(UICompare, UserInterface)
public:
    Ref<CameraFollow> cameraMan;
    Ref<ShowroomUIHandler> HeadShowroomUI;
    Ref<CHeadMiniContent> headContent;
    Ref<SceneObject> PanelContent;
    Ref<Text> FirstCarNameText;
    Ref<Text> FirstCarTypeText;
    Ref<Text> SecondCarNameText;
    Ref<Text> SecondCarTypeText;
    Ref<Button> btnBack;
    float manualScrollSpeed = 1.0f;
    Ref<Scrollbar> scrollBar;
    Ref<SceneObject> ScrollerUp;
    Ref<SceneObject> ScrollerDown;
    Ref<TheCar> FirstCar;
    Ref<TheCar> SecondCar;
    bool IsObBtnScrolling = false;
    bool IsScrollUp = false;

    static void Describe(TypeBuilder<UICompare>& t);

    void specInitializing(TheCar* firstCar, TheCar* secondCar);
    void Scrolling(bool IsGoingUp);
    void ScrollRelease();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnUpdate() override;

private:
    void PressBack();
    CHeadMiniContent* NewRow();
    void ScrollUp() { Scrolling(true); }
    void ScrollDown() { Scrolling(false); }
};

}  // namespace ardeno
