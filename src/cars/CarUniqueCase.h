// The roof variants of the two-tone cars: each frame, which roof mesh shows follows the paint.
#pragma once

#include "cars/BodyPaint.h"
#include "cars/TheCar.h"

namespace ardeno {

class CarUniqueCase : public Behaviour {
    ARDENO_BEHAVIOUR(CarUniqueCase, Behaviour)
public:
    Ref<TheCar> _car;
    Ref<BodyPaint> _carPainter;
    Ref<SceneObject> _lunetCarRoof;
    Ref<SceneObject> _carSecondRoof;

    static void Describe(TypeBuilder<CarUniqueCase>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// Accessory meshes: each frame an accessory shows exactly when its toggle is on (all off).
class BodyParts : public Behaviour {
    ARDENO_BEHAVIOUR(BodyParts, Behaviour)
public:
    std::vector<Ref<SceneObject>> CA_BodyMesh;
    std::vector<bool> CA_Toggle;

    static void Describe(TypeBuilder<BodyParts>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace ardeno
