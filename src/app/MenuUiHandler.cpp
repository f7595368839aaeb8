// The main menu's actions, first-run rule and escape handling.
#include "app/MenuUiHandler.h"

#include "app/AudioManager.h"
#include "persistence/GameDataUtility.h"
#include "platform/application.h"
#include "platform/scene_loader.h"

namespace ardeno {

// Turns button presses and the escape key into sounds, panel switches and scene loads. Listeners
// are attached in two steps, the two scene buttons at creation and the others on the first frame.
// Escape is sampled each frame, and _isPanelInfoEnabled decides what it acts on. Opening a scene
// first puts the menu into a loading state, which StayOnMenu takes back when the load is dropped.
ARDENO_REGISTER_BEHAVIOUR(MenuUiHandler);

void MenuUiHandler::Describe(TypeBuilder<MenuUiHandler>& t) {
    t.Field("BtnScanARScreen", &MenuUiHandler::BtnScanARScreen);
    t.Field("BtnCatalogueScreen", &MenuUiHandler::BtnCatalogueScreen);
    t.Field("_catalogueLoadingObj", &MenuUiHandler::_catalogueLoadingObj);
    t.Field("_arLoadingObj", &MenuUiHandler::_arLoadingObj);
    t.Field("_panelInfoAnimator", &MenuUiHandler::_panelInfoAnimator);
    t.Field("_PanelExitConfirmation", &MenuUiHandler::_PanelExitConfirmation);
    t.Field("_panelInfo", &MenuUiHandler::_panelInfo);
    t.Field("_btnInfo", &MenuUiHandler::_btnInfo);
    t.Field("_btnCloseInfo", &MenuUiHandler::_btnCloseInfo);
    t.Field("_btnYesExit", &MenuUiHandler::_btnYesExit);
    t.Field("_btnNoExit", &MenuUiHandler::_btnNoExit);
    t.Field("_btnExit", &MenuUiHandler::_btnExit);
    t.Field("_txtVersion", &MenuUiHandler::_txtVersion);
    t.Field("_isPanelInfoEnabled", &MenuUiHandler::_isPanelInfoEnabled);
    // _btnExit gets no listener in this code: its press arrives through this named action, so the
    // string must match the one the content binds.
    t.Action("OnClickExit", &MenuUiHandler::OnClickExit);
}

namespace {
// Skips a button that is not set. The listener keeps a Ref and looks the screen up at each press,
// so a press after the screen is gone does nothing.
template <typename F>
void Attach(const Ref<Button>& button, MenuUiHandler* screen, F action) {
    if (Button* b = button.Get())
        b->AddListener([self = Ref<MenuUiHandler>(screen), action] {
            if (MenuUiHandler* s = self.Get()) action(*s);
        });
}
}  // namespace

void MenuUiHandler::OnCreate() {
    _gameInstance = GameInstance::Instance();
    Attach(BtnScanARScreen, this, [](MenuUiHandler& s) { s.OpenArScreen(); });
    Attach(BtnCatalogueScreen, this, [](MenuUiHandler& s) { s.OpenCatalogueScreen(); });
}

void MenuUiHandler::OnFirstFrame() {
    if (Text* version = _txtVersion.Get()) version->text = "V " + Application::Version();
    Attach(_btnYesExit, this, [](MenuUiHandler& s) { s.OnClickYesExit(); });
    Attach(_btnNoExit, this, [](MenuUiHandler& s) { s.OnCLickNoExit(); });
    Attach(_btnInfo, this, [](MenuUiHandler& s) { s.OnClickInfo(); });
    Attach(_btnCloseInfo, this, [](MenuUiHandler& s) { s.OnClickCloseInfo(); });
    Application::ReclaimUnusedMemory();
    GameDataUtility::BooleanData& firstPlay = GameDataUtility::IsFirstPlay();
    // Opens the panel by the same path as a tap, sound included, then clears the flag so that the
    // next start skips this branch.
    if (firstPlay.Value()) {
        OnClickInfo();
        firstPlay.SetValue(false);
    }
}

void MenuUiHandler::OnUpdate() {
    if (!SampleEscape()) return;
    // The information panel comes first: with it and the confirmation both open, one escape closes
    // the panel and the next hides the confirmation. With neither open, escape shows the
    // confirmation.
    if (_isPanelInfoEnabled) {
        OnClickCloseInfo();
        return;
    }
    if (SceneObject* confirmation = _PanelExitConfirmation.Get())
        confirmation->SetActive(!confirmation->ActiveInHierarchy());
}

void MenuUiHandler::OnActivated() {
    // The id is kept so that OnDeactivated can end this subscription; otherwise each reactivation
    // would add another one.
    droppedSubscription_ =
        SceneLoader::SubscribeDropped([self = Ref<MenuUiHandler>(this)](const std::string&) {
            if (MenuUiHandler* s = self.Get()) s->StayOnMenu();
        });
}

void MenuUiHandler::OnDeactivated() {
    SceneLoader::Unsubscribe(droppedSubscription_);
}

// The leaving state undone: both ways out show again and neither loading indicator does.
void MenuUiHandler::StayOnMenu() {
    if (Button* b = BtnScanARScreen.Get()) b->Object().SetActive(true);
    if (Button* b = BtnCatalogueScreen.Get()) b->Object().SetActive(true);
    if (SceneObject* loading = _arLoadingObj.Get()) loading->SetActive(false);
    if (SceneObject* loading = _catalogueLoadingObj.Get()) loading->SetActive(false);
}

void MenuUiHandler::OpenArScreen() {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    // With the button hidden, a second tap cannot ask for the scene again while it loads.
    if (Button* b = BtnScanARScreen.Get()) b->Object().SetActive(false);
    if (SceneObject* loading = _arLoadingObj.Get()) loading->SetActive(true);
    SceneLoader::Load("AR");
}

void MenuUiHandler::OpenCatalogueScreen() {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    if (Button* b = BtnCatalogueScreen.Get()) b->Object().SetActive(false);
    if (SceneObject* loading = _catalogueLoadingObj.Get()) loading->SetActive(true);
    // Set before the load, because the app object outlives scenes and could still carry an earlier
    // command such as OpenCarExterior.
    if (::ardeno::GameInstance* game = GameInstance())
        game->exteriorCommand = ExteriorSceneStartCommand::OpenCatalogue;
    SceneLoader::Load("UI_MainExteriorRoom");
}

void MenuUiHandler::OnClickInfo() {
    if (AudioManager* a = Audio()) a->PlaySFXOpenInfo();
    if (SceneObject* panel = _panelInfo.Get()) panel->SetActive(true);
    _isPanelInfoEnabled = true;
    if (Animator* animator = _panelInfoAnimator.Get()) animator->SetBool("Active", true);
}

// Leaves the panel's object active and only lowers the animator's flag. Clearing
// _isPanelInfoEnabled lets the next escape reach the exit confirmation.
void MenuUiHandler::OnClickCloseInfo() {
    if (AudioManager* a = Audio()) a->PlaySFXPressBack();
    _isPanelInfoEnabled = false;
    if (Animator* animator = _panelInfoAnimator.Get()) animator->SetBool("Active", false);
}

void MenuUiHandler::OnClickExit() {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    if (SceneObject* confirmation = _PanelExitConfirmation.Get()) confirmation->SetActive(true);
}

void MenuUiHandler::OnClickYesExit() {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    Application::Quit();
}

void MenuUiHandler::OnCLickNoExit() {
    _isPanelInfoEnabled = false;
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    if (SceneObject* confirmation = _PanelExitConfirmation.Get()) confirmation->SetActive(false);
}

}  // namespace ardeno
