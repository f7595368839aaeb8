// Roof variants and accessory meshes of the car templates.
#include "cars/CarUniqueCase.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(CarUniqueCase);
ARDENO_REGISTER_BEHAVIOUR(BodyParts);

void CarUniqueCase::Describe(TypeBuilder<CarUniqueCase>& t) {
    t.Field("_car", &CarUniqueCase::_car);
    t.Field("_carPainter", &CarUniqueCase::_carPainter);
    t.Field("_lunetCarRoof", &CarUniqueCase::_lunetCarRoof);
    t.Field("_carSecondRoof", &CarUniqueCase::_carSecondRoof);
}

void CarUniqueCase::OnCreate() {
    _car = GetBehaviour<TheCar>();
    _carPainter = GetBehaviour<BodyPaint>();
}

namespace {
// An unset reference is skipped, so a car template may leave a roof out.
void Show(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The roofs are set again every frame from the current paint, so a repaint needs no notification.
// While the car or the painter is missing, both roofs stay as they are.
void CarUniqueCase::OnUpdate() {
    TheCar* car = _car.Get();
    BodyPaint* painter = _carPainter.Get();
    if (!car || !painter) return;
    const ColorType c = painter->CurrentCarColor();
    switch (car->CarModel) {
        case ArdenoCarModel::Tamo:
            // Tamo tests the plain EmberOrangePearl (10), not its TwoTone value (11). The two
            // conditions are opposites, so exactly one roof shows; Empty gives the second roof.
            Show(_lunetCarRoof, c == ColorType::EmberOrangePearl);
            Show(_carSecondRoof, c != ColorType::EmberOrangePearl);
            break;
        case ArdenoCarModel::Lunet:
            // Only one roof is switched for this model; _carSecondRoof keeps whatever state it
            // had.
            Show(_lunetCarRoof, c == ColorType::EmberOrangePearlTwoTone);
            break;
        case ArdenoCarModel::Kesta:
            Show(_lunetCarRoof, c != ColorType::IvoryPearlTwoTone);
            Show(_carSecondRoof, c == ColorType::IvoryPearlTwoTone);
            break;
        default:
            break;
    }
}

void BodyParts::Describe(TypeBuilder<BodyParts>& t) {
    t.Field("CA_BodyMesh", &BodyParts::CA_BodyMesh);
    t.Field("CA_Toggle", &BodyParts::CA_Toggle);
}

void BodyParts::OnCreate() {
    // Replaces whatever toggles were there with one false per mesh, so the first update hides the
    // accessories.
    CA_Toggle.assign(CA_BodyMesh.size(), false);
}

void BodyParts::OnUpdate() {
    // Both lists are public and can change length separately; a mesh without a toggle keeps its
    // state.
    for (size_t i = 0; i < CA_BodyMesh.size() && i < CA_Toggle.size(); ++i)
        if (SceneObject* mesh = CA_BodyMesh[i].Get()) mesh->SetActive(CA_Toggle[i]);
}

}  // namespace ardeno
