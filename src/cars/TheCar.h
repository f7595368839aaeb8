// The car object on the root of every car template: which car it is, its displayed name, type
// and price, its paint controller and its specification (short form filled when the car is
// created). It tells its listeners about its first touch and ignores later ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cars/BodyPaint.h"
#include "cars/Specification.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/scene_object.h"

namespace ardeno {

class TheCar : public Behaviour {
    ARDENO_BEHAVIOUR(TheCar, Behaviour)
public:
    using OnCar = std::function<void(TheCar* car)>;

    ArdenoCarModel CarModel = ArdenoCarModel::Tamo;
    std::string CarName;
    std::string CarModelType;
    std::string CarPrice;
    bool IsActive = false;
    Ref<BodyPaint> bodyPaint;
    Specification specification;

    static void Describe(TypeBuilder<TheCar>& t);

    // Attaches a listener of the first touch; returns an id for RemoveOnCarTouchDown.
    int AddOnCarTouchDown(OnCar listener);
    void RemoveOnCarTouchDown(int id);
    const std::string& SpecificationPath() const { return SpecificationFileText; }

protected:
    void OnCreate() override;
    void OnPointerPress() override;

private:
    struct Listener {
        int id;
        OnCar call;
    };
    std::string SpecificationFileText;
    std::vector<Listener> OnCarTouchDown;
    int nextListenerId_ = 1;
};

}  // namespace ardeno
