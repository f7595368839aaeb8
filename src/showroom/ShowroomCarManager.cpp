// The car table's lookup, the placing of the turntable car and the comparison car, the turntable.
#include "showroom/ShowroomCarManager.h"

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "showroom/CameraFollow.h"
#include "showroom/ShowroomUIHandler.h"
#include "showroom/UICatalogueHandler.h"
#include "specs/UICompare.h"

namespace ardeno {

// Copies car templates into the scene and passes the copies on: the first car goes to the showroom
// overlay, the second, together with the first, to the comparison screen. Both paths destroy the
// previous copy, spawn through the same helper and fill the receiving screen before activating it.
// The update turns this object while neither the free view nor the comparison is in use.
ARDENO_REGISTER_BEHAVIOUR(ShowroomCarManager);

void Showroom::Describe(TypeBuilder<Showroom>& t) {
    t.Field("ArdenoTamoRS", &Showroom::ArdenoTamoRS);
    t.Field("ArdenoLunet", &Showroom::ArdenoLunet);
    t.Field("ArdenoDorviPrestige", &Showroom::ArdenoDorviPrestige);
    t.Field("ArdenoKesta", &Showroom::ArdenoKesta);
    t.Field("ArdenoRimbaPrestige", &Showroom::ArdenoRimbaPrestige);
    t.Field("ArdenoOrla", &Showroom::ArdenoOrla);
    t.Field("ArdenoOrlaHatchback", &Showroom::ArdenoOrlaHatchback);
    t.Field("ArdenoMarlo", &Showroom::ArdenoMarlo);
    t.Field("ArdenoMarloR", &Showroom::ArdenoMarloR);
    t.Field("ArdenoPavena", &Showroom::ArdenoPavena);
    t.Field("ArdenoGaldra", &Showroom::ArdenoGaldra);
}

std::vector<Ref<TheCar>> Showroom::ArdenoCarList() const {
    return {ArdenoTamoRS,        ArdenoLunet,  ArdenoDorviPrestige, ArdenoKesta,
            ArdenoRimbaPrestige, ArdenoOrla,   ArdenoOrlaHatchback, ArdenoMarlo,
            ArdenoMarloR,        ArdenoPavena, ArdenoGaldra};
}

TheCar* Showroom::ChooseCar(ArdenoCarModel carModel) const {
    // List order decides between duplicates: if ArdenoMarlo and ArdenoMarloR held templates with
    // the same CarModel, ArdenoMarlo would be returned, as it stands earlier. Empty fields are
    // skipped.
    for (const Ref<TheCar>& entry : ArdenoCarList())
        if (TheCar* car = entry.Get(); car && car->CarModel == carModel) return car;
    return nullptr;
}

void ShowroomCarManager::Describe(TypeBuilder<ShowroomCarManager>& t) {
    t.Field("_gameInstance", &ShowroomCarManager::_gameInstance);
    t.Field("ChoosenCar", &ShowroomCarManager::ChoosenCar);
    t.Field("SecondCar", &ShowroomCarManager::SecondCar);
    t.Field("showroom", &ShowroomCarManager::showroom);
    t.Field("ShowroomUI", &ShowroomCarManager::ShowroomUI);
    t.Field("CompareUI", &ShowroomCarManager::CompareUI);
    t.Field("SpawnPos", &ShowroomCarManager::SpawnPos);
    t.Field("SpawnPos2", &ShowroomCarManager::SpawnPos2);
    t.Field("RotationSpeed", &ShowroomCarManager::RotationSpeed);
}

void ShowroomCarManager::OnCreate() {
    _gameInstance = GameInstance::Instance();
    // Publishes this manager in the app object, so code that has only the game instance can reach
    // it.
    if (GameInstance* game = _gameInstance.Get()) game->CarManager = this;
}

TheCar* ShowroomCarManager::Spawn(ArdenoCarModel carModel, const Ref<SceneObject>& spawnPoint) {
    const TheCar* original = showroom.ChooseCar(carModel);
    SceneObject* point = spawnPoint.Get();
    // An unset spawn point ends here too, with the same message as a missing template.
    if (!original || !point) {
        Log::Error(std::string("Showroom: no car template for ") + std::string(EnumName(carModel)));
        return nullptr;
    }
    Transform& at = point->GetTransform();
    // The copy takes the point's position and rotation and gets the point as its parent, so it
    // moves along with it.
    SceneObject* copy = World::Current().Instantiate(original->Object(), at.Position(), at.Rotation(), &at);
    return copy ? copy->GetBehaviour<TheCar>() : nullptr;
}

void ShowroomCarManager::InitializeCar(ArdenoCarModel carModel) {
    // The old car goes before the new one is looked up, so a failed spawn leaves the turntable
    // empty.
    if (TheCar* old = ChoosenCar.Get()) World::Current().Destroy(&old->Object());
    ChoosenCar = Spawn(carModel, SpawnPos);
    ShowroomUIHandler* ui = ShowroomUI.Get();
    TheCar* car = ChoosenCar.Get();
    if (!car) {
        // Nothing to show: the user goes back to the catalogue to choose again.
        if (ui) {
            // Hiding the overlay also switches the free-view camera off before the catalogue
            // appears.
            ui->OpenPanel(false);
            if (UICatalogueHandler* catalogue = ui->catalogueHandler.Get()) catalogue->OpenPanel(true);
        }
        return;
    }
    Log::Info("Spawned car " + car->Object().Path());
    if (!ui) return;
    // Selection, paint and specification are set before the overlay is activated, so it does not
    // open on the previous car's data.
    ui->UiCarInitialize(car);
    ui->OpenPanel(true);
}

void ShowroomCarManager::InitializeSecondCar(ArdenoCarModel carModel) {
    if (TheCar* old = SecondCar.Get()) World::Current().Destroy(&old->Object());
    SecondCar = Spawn(carModel, SpawnPos2);
    // On failure the comparison screen is not opened, though the earlier comparison car is already
    // destroyed. UICatalogueHandler::ChooseCar tests SecondCar afterwards to learn the outcome.
    if (!SecondCar) return;
    UICompare* compare = CompareUI.Get();
    if (!compare) return;
    compare->specInitializing(ChoosenCar.Get(), SecondCar.Get());
    compare->Object().SetActive(true);
}

void ShowroomCarManager::OnUpdate() {
    const ShowroomUIHandler* ui = ShowroomUI.Get();
    const CameraFollow* camera = ui ? ui->cameraFollower.Get() : nullptr;
    // In free view the user moves the camera, so the turntable stands still.
    if (camera && camera->IsEnabled) return;
    if (const UICompare* compare = CompareUI.Get(); compare && compare->Object().ActiveInHierarchy()) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: at 20, one step of
    // 0.05 turns by 1.0, and two steps of 0.025 turn by 0.5 each.
    GetTransform().Rotate({0.0f, RotationSpeed * Time::DeltaTime(), 0.0f});
}

}  // namespace ardeno
