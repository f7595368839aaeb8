// The car object: creation (paint controller, short-form specification) and the first touch.
#include "cars/TheCar.h"

#include <algorithm>

namespace ardeno {

// Looks up what a car needs when it is created and passes its first press on to listeners, kept as
// id and callback pairs in the order they were added. IsActive is the latch: while it is true,
// presses do nothing.
ARDENO_REGISTER_BEHAVIOUR(TheCar);

void TheCar::Describe(TypeBuilder<TheCar>& t) {
    t.Field("CarModel", &TheCar::CarModel);
    t.Field("CarName", &TheCar::CarName);
    t.Field("CarModelType", &TheCar::CarModelType);
    t.Field("CarPrice", &TheCar::CarPrice);
    t.Field("IsActive", &TheCar::IsActive);
    t.Field("bodyPaint", &TheCar::bodyPaint);
    t.TextResourceField("SpecificationFileText", &TheCar::SpecificationFileText);
    t.Field("specification", &TheCar::specification);
}

int TheCar::AddOnCarTouchDown(OnCar listener) {
    OnCarTouchDown.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void TheCar::RemoveOnCarTouchDown(int id) {
    OnCarTouchDown.erase(std::remove_if(OnCarTouchDown.begin(), OnCarTouchDown.end(),
                                        [id](const Listener& l) { return l.id == id; }),
                         OnCarTouchDown.end());
}

void TheCar::OnCreate() {
    bodyPaint = GetBehaviour<BodyPaint>();
    specification.fillTheMiniForm(SpecificationFileText);
}

void TheCar::OnPointerPress() {
    if (IsActive) return;
    const Ref<TheCar> self(this);
    // Runs over a copy, since a callback may add or remove listeners and so invalidate the member
    // vector's iterators; one removed meanwhile is still called this round.
    const std::vector<Listener> listeners = OnCarTouchDown;
    for (const Listener& l : listeners) {
        if (!self) return;
        l.call(this);
    }
    // Set after the loop, so listeners still read IsActive as false.
    if (self) IsActive = true;
}

}  // namespace ardeno
