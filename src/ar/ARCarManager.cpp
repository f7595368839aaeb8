// The car list's touch listener.
#include "ar/ARCarManager.h"

#include "ar/ARUIHandler.h"

namespace ardeno {

// Creation subscribes one listener to each listed car, and a touch then goes through
// CarInitializer, which writes the selection here and on the screen.
ARDENO_REGISTER_BEHAVIOUR(ARCarManager);

void ARCarManager::Describe(TypeBuilder<ARCarManager>& t) {
    t.Field("SelectedCar", &ARCarManager::SelectedCar);
    t.Field("CarList", &ARCarManager::CarList);
    t.Field("HeadUI", &ARCarManager::HeadUI);
}

void ARCarManager::OnCreate() {
    // The listener captures a Ref and checks it at each touch, so an empty one does nothing.
    const Ref<ARCarManager> self(this);
    for (const Ref<TheCar>& entry : CarList)
        if (TheCar* car = entry.Get())
            car->AddOnCarTouchDown([self](TheCar* touched) {
                if (ARCarManager* manager = self.Get()) manager->CarInitializer(touched);
            });
}

void ARCarManager::CarInitializer(TheCar* Car) {
    SelectedCar = Car;
    if (ARUIHandler* screen = HeadUI.Get()) screen->SelectedCar = Car;
}

}  // namespace ardeno
