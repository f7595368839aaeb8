// The compare-with button's looks and its press.
#include "specs/UIButtonCompareWith.h"

#include <string>

#include "app/AudioManager.h"
#include "platform/log.h"
#include "showroom/CarAvailability.h"
#include "showroom/ShowroomCarManager.h"
#include "showroom/ShowroomUIHandler.h"

namespace ardeno {

// Shows whether one car model can be picked as the second car of a comparison, and acts on the
// pick. OnCreate looks up the app object and the button; Refresh then derives the look from the
// car's availability and the car on the turntable. A press asks the car manager for the second car
// and then hides the showroom overlay.
ARDENO_REGISTER_BEHAVIOUR(UIButtonCompareWith);

void UIButtonCompareWith::Describe(TypeBuilder<UIButtonCompareWith>& t) {
    t.Field("_gameInstance", &UIButtonCompareWith::_gameInstance);
    t.Field("_carModel", &UIButtonCompareWith::_carModel);
    t.Field("_btnSelect", &UIButtonCompareWith::_btnSelect);
    t.Field("_panelButtonActive", &UIButtonCompareWith::_panelButtonActive);
    t.Field("_panelButtonInactive", &UIButtonCompareWith::_panelButtonInactive);
    t.Field("_panelButtonIsSelected", &UIButtonCompareWith::_panelButtonIsSelected);
    t.Field("_panelButtonIsLocked", &UIButtonCompareWith::_panelButtonIsLocked);
}

void UIButtonCompareWith::OnCreate() {
    _gameInstance = GameInstance::Instance();
    _btnSelect = GetBehaviour<Button>();
    Button* button = _btnSelect.Get();
    if (!button) {
        // The entry stays in place without a listener; the log names its path and model so that it
        // can be found in the scene.
        Log::Error("Compare-with entry " + Object().Path() + " (" + std::string(EnumName(_carModel)) +
                   ") has no button");
        return;
    }
    button->AddListener([self = Ref<UIButtonCompareWith>(this)] {
        if (UIButtonCompareWith* s = self.Get()) s->OnPressClick();
    });
}

// The look is worked out on activation, so a change of turntable car while the button is shown
// needs a separate Refresh call.
void UIButtonCompareWith::OnActivated() {
    Refresh();
}

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void UIButtonCompareWith::Refresh() {
    GameInstance* game = _gameInstance.Get();
    const bool unlocked = IsCarAvailable(_carModel, game);
    const ShowroomCarManager* manager = game ? game->CarManager.Get() : nullptr;
    const TheCar* turntableCar = manager ? manager->ChoosenCar.Get() : nullptr;
    // Without a manager or a chosen car no model counts as current, and availability alone
    // decides.
    const bool current = turntableCar && turntableCar->CarModel == _carModel;
    const bool selectable = unlocked && !current;
    if (Button* button = _btnSelect.Get()) button->interactable = selectable;
    SetActive(_panelButtonActive, selectable);
    // The inactive panel goes together with the selected or the locked mark: an unlocked turntable
    // car shows inactive and selected, a locked car inactive and locked.
    SetActive(_panelButtonInactive, !selectable);
    SetActive(_panelButtonIsSelected, unlocked && current);
    SetActive(_panelButtonIsLocked, !unlocked);
}

void UIButtonCompareWith::OnPressClick() {
    GameInstance* game = _gameInstance.Get();
    if (!game) return;
    if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXTap();
    ShowroomCarManager* manager = game->CarManager.Get();
    // Must run before the check below, which reads SecondCar to learn whether a car was placed.
    if (manager) manager->InitializeSecondCar(_carModel);
    // Without a comparison car the overlay stays, so the user is never left without controls.
    if (manager && !manager->SecondCar) return;
    if (ShowroomUIHandler* ui = game->UIShowroom.Get()) ui->OpenPanel(false);
}

}  // namespace ardeno
