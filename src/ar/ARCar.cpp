// The unlock sequence of a recognised page, and dropping the car when the page is lost.
#include "ar/ARCar.h"

#include "app/AudioManager.h"
#include "ar/ARUIHandler.h"
#include "persistence/GameDataUtility.h"

namespace ardeno {

// A found page first hands its car to the AR screen, then reads the unlock flag of that car's
// model to choose between the scan sound and the unlock sequence. A lost page hands the same car
// to the screen to be dropped. Both need the app object, cached on the first frame.
ARDENO_REGISTER_BEHAVIOUR(ARCar);

void ARCar::Describe(TypeBuilder<ARCar>& t) {
    t.Field("_car", &ARCar::_car);
    t.Field("_gameInstance", &ARCar::_gameInstance);
}

void ARCar::OnFirstFrame() {
    Super::OnFirstFrame();
    _gameInstance = GameInstance::Instance();
}

void ARCar::OnDestroyed() {
    Super::OnDestroyed();
}

void ARCar::OnTrackingFound() {
    Super::OnTrackingFound();
    GameInstance* game = _gameInstance.Get();
    if (!game) return;
    TheCar* car = _car.Get();
    if (ARUIHandler* screen = game->UIAR.Get()) screen->InitializedCar(car);
    if (!car) return;
    GameDataUtility::BooleanData* unlocked = GameDataUtility::GetCarUnlockedStatus(car->CarModel);
    if (!unlocked) return;
    AudioManager* audio = game->AudioMgr();
    if (unlocked->Value()) {
        if (audio) audio->PlaySFXCarScanned();
        return;
    }
    if (ARUIHandler* screen = game->UIAR.Get()) screen->ShowTagline(car->CarModel);
    // Set after the test above, so the next find of this model reads true and returns early with
    // the scan sound.
    unlocked->SetValue(true);
    if (audio) audio->PlaySFXCarUnlocked();
}

void ARCar::OnTrackingLost() {
    Super::OnTrackingLost();
    GameInstance* game = _gameInstance.Get();
    if (!game) return;
    if (ARUIHandler* screen = game->UIAR.Get()) screen->DeinitializedCar(_car.Get());
}

}  // namespace ardeno
