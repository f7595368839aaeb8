// The handler of one catalogue page: when the page is found, the AR screen takes the car under it
// as its selected car, and the car's first recognition ever unlocks it for good (tagline, unlock
// sound); later recognitions play the scan sound. When the page is lost the screen drops the car.
// Never writes an unlock flag other than its own car's, and never hides the car itself (the base
// handler does).
#pragma once

#include "app/GameInstance.h"
#include "cars/TheCar.h"
#include "platform/image_target.h"

namespace ardeno {

class ARCar : public ImageTargetHandler {
    ARDENO_BEHAVIOUR(ARCar, ImageTargetHandler)
public:
    Ref<TheCar> _car;
    Ref<GameInstance> _gameInstance;

    static void Describe(TypeBuilder<ARCar>& t);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void OnTrackingFound() override;
    void OnTrackingLost() override;
};

}  // namespace ardeno
