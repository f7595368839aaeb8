// The main menu: the ways into the AR scan and the showroom, the information panel (opened by
// itself on the very first run), the version label and the exit confirmation. A scene switch whose
// content could not be had leaves the menu as it was before the tap, so that a tap tries again.
#pragma once

#include "app/UserInterface.h"
#include "platform/animator.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace ardeno {

class MenuUiHandler : public UserInterface {
    ARDENO_BEHAVIOUR(MenuUiHandler, UserInterface)
public:
    Ref<Button> BtnScanARScreen;
    Ref<Button> BtnCatalogueScreen;
    Ref<SceneObject> _catalogueLoadingObj;
    Ref<SceneObject> _arLoadingObj;
    Ref<Animator> _panelInfoAnimator;
    Ref<SceneObject> _PanelExitConfirmation;
    Ref<SceneObject> _panelInfo;
    Ref<Button> _btnInfo;
    Ref<Button> _btnCloseInfo;
    Ref<Button> _btnYesExit;
    Ref<Button> _btnNoExit;
    Ref<Button> _btnExit;
    Ref<Text> _txtVersion;
    bool _isPanelInfoEnabled = false;

    static void Describe(TypeBuilder<MenuUiHandler>& t);

    // Bound to the exit button by the screen's configuration.
    void OnClickExit();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void StayOnMenu();
    void OpenArScreen();
    void OpenCatalogueScreen();
    void OnClickInfo();
    void OnClickCloseInfo();
    void OnClickYesExit();
    void OnCLickNoExit();

    int droppedSubscription_ = 0;
};

}  // namespace ardeno
