// The look of a catalogue car button.
#include "showroom/UIButtonCarOnCatalogue.h"

#include "showroom/CarAvailability.h"

namespace ardeno {

// Decides availability once per activation and applies it to the button and both looks, so the
// three agree. An unlock that happens while the button is showing appears at its next activation.
ARDENO_REGISTER_BEHAVIOUR(UIButtonCarOnCatalogue);

void UIButtonCarOnCatalogue::Describe(TypeBuilder<UIButtonCarOnCatalogue>& t) {
    t.Field("_gameInstance", &UIButtonCarOnCatalogue::_gameInstance);
    t.Field("_carModel", &UIButtonCarOnCatalogue::_carModel);
    t.Field("_btnSelect", &UIButtonCarOnCatalogue::_btnSelect);
    t.Field("_panelButtonActive", &UIButtonCarOnCatalogue::_panelButtonActive);
    t.Field("_panelButtonInactive", &UIButtonCarOnCatalogue::_panelButtonInactive);
}

// OnActivated uses both references, so they have to be set first; without the game instance the
// full-unlock setting would not count.
void UIButtonCarOnCatalogue::OnCreate() {
    _gameInstance = GameInstance::Instance();
    _btnSelect = GetBehaviour<Button>();
}

void UIButtonCarOnCatalogue::OnActivated() {
    const bool available = IsCarAvailable(_carModel, _gameInstance.Get());
    if (Button* button = _btnSelect.Get()) button->interactable = available;
    if (SceneObject* look = _panelButtonActive.Get()) look->SetActive(available);
    if (SceneObject* look = _panelButtonInactive.Get()) look->SetActive(!available);
}

}  // namespace ardeno
