// The AR scene's car list: a touch on any of its cars makes that car the selected one, here and on
// the AR screen, so that the colour buttons paint it; the name label and the buttons stay as they
// are. A car answers only its first touch.
#pragma once

#include <vector>

#include "cars/TheCar.h"
#include "platform/scene_object.h"

namespace ardeno {

class ARUIHandler;

class ARCarManager : public Behaviour {
    ARDENO_BEHAVIOUR(ARCarManager, Behaviour)
public:
    Ref<TheCar> SelectedCar;
    std::vector<Ref<TheCar>> CarList;
    Ref<ARUIHandler> HeadUI;

    static void Describe(TypeBuilder<ARCarManager>& t);

    // The touch listener of every car of CarList.
    void CarInitializer(TheCar* Car);

protected:
    void OnCreate() override;
};

}  // namespace ardeno
