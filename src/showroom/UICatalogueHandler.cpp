// The catalogue panel: car choice, back to the menu, showing and hiding.
#include "showroom/UICatalogueHandler.h"

#include <string>

#include "app/AudioManager.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "showroom/BackPressGuard.h"
#include "showroom/ShowroomCarManager.h"
#include "showroom/ShowroomUIHandler.h"

namespace ardeno {

// Routes a car button's click to the car manager, with OnSelectSecondCar deciding which of the two
// cars is placed. The same flag decides who answers back: this panel normally, the showroom
// overlay in second-car mode.
ARDENO_REGISTER_BEHAVIOUR(UICatalogueHandler);

void UICatalogueHandler::Describe(TypeBuilder<UICatalogueHandler>& t) {
    t.Field("carManager", &UICatalogueHandler::carManager);
    t.Field("showroomHandler", &UICatalogueHandler::showroomHandler);
    t.Field("PanelTop", &UICatalogueHandler::PanelTop);
    t.Field("PanelCatalogue", &UICatalogueHandler::PanelCatalogue);
    t.Field("btnBack", &UICatalogueHandler::btnBack);
    t.Field("_scrollrectCatalogue", &UICatalogueHandler::_scrollrectCatalogue);
    t.Field("BtnCarList", &UICatalogueHandler::BtnCarList);
    t.Field("OnSelectSecondCar", &UICatalogueHandler::OnSelectSecondCar);
    t.Action("OpenOnlyCataloguePanel", &UICatalogueHandler::OpenOnlyCataloguePanel);
}

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void UICatalogueHandler::OnCreate() {
    _gameInstance = GameInstance::Instance();
    const Ref<UICatalogueHandler> self(this);
    if (Button* back = btnBack.Get())
        back->AddListener([self] {
            if (UICatalogueHandler* s = self.Get()) s->Pressback();
        });
    for (size_t i = 0; i < BtnCarList.size(); ++i) {
        // Copied by value, because the listener runs long after this loop and must not depend on
        // the list's storage.
        const CatalogueButtonList entry = BtnCarList[i];
        Button* button = entry.CarButton.Get();
        if (!button) {
            Log::Error("Catalogue entry " + std::to_string(i) + " (" + std::string(EnumName(entry.CarModel)) +
                       ") has no button");
            // An entry without a button is logged and skipped, and the remaining buttons still get
            // their listeners.
            continue;
        }
        button->AddListener([self, entry] {
            if (UICatalogueHandler* s = self.Get()) s->ChooseCar(entry.CarModel);
        });
    }
}

void UICatalogueHandler::OnFirstFrame() {
    if (ScrollRect* scroll = _scrollrectCatalogue.Get())
        if (Scrollbar* bar = scroll->horizontalScrollbar.Get()) bar->SetValue(0.0f);
}

void UICatalogueHandler::OnUpdate() {
    if (!SampleEscape()) return;
    // In second-car mode the showroom overlay answers back; this panel leaves the press to it.
    if (!OnSelectSecondCar && BackPressGuard::Claim()) Pressback();
}

void UICatalogueHandler::Pressback() {
    // Needed besides the test in OnUpdate, because the back button's listener calls this method
    // directly.
    if (OnSelectSecondCar) return;
    if (AudioManager* a = Audio()) a->PlaySFXPressBack();
    SceneLoader::Load("UI_MainMenu");
}

void UICatalogueHandler::ChooseCar(ArdenoCarModel CarModel) {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    // Closed before the car is placed: InitializeCar reopens the catalogue when the spawn fails,
    // and closing it later would undo that.
    OpenPanel(false);
    ShowroomCarManager* manager = carManager.Get();
    // The mode is read here but not reset; the overlay's PressBack clears it.
    if (!OnSelectSecondCar) {
        if (manager) manager->InitializeCar(CarModel);
        return;
    }
    if (manager) manager->InitializeSecondCar(CarModel);
    // Without a comparison car the overlay stays, so the user is never left without controls.
    if (manager && !manager->SecondCar) return;
    if (ShowroomUIHandler* ui = showroomHandler.Get()) ui->OpenPanel(false);
}

// Switches the top bar as well, so a normal opening brings it back after OpenOnlyCataloguePanel
// has hidden it.
void UICatalogueHandler::OpenPanel(bool IsActive) {
    SetActive(PanelTop, IsActive);
    SetActive(PanelCatalogue, IsActive);
    Object().SetActive(IsActive);
}

// Shows the car row without the top bar. It does not set OnSelectSecondCar, so a caller that wants
// a comparison car has to set the mode itself.
void UICatalogueHandler::OpenOnlyCataloguePanel() {
    SetActive(PanelTop, false);
    Object().SetActive(true);
    SetActive(PanelCatalogue, true);
}

}  // namespace ardeno
