// The paint controller of a car: the colours the car is offered in, and the one way to repaint it,
// which sets the paint colour on the car-paint materials of the car's body meshes (this car's own
// material instances, so other cars are untouched).
#pragma once

#include <string>
#include <vector>

#include "cars/CarColor.h"
#include "platform/mesh_renderer.h"
#include "platform/scene_object.h"

namespace ardeno {

class BodyPaint : public Behaviour {
    ARDENO_BEHAVIOUR(BodyPaint, Behaviour)
public:
    std::vector<Ref<MeshRenderer>> BodyMeshList;
    std::string _TintColor = "_TintColor";
    ColorStyle currentColorStyle;
    std::vector<ColorType> CarColorList;

    static void Describe(TypeBuilder<BodyPaint>& t);

    ColorType CurrentCarColor() const { return _currentCarColor; }
    void Paint(ColorType colorType);

protected:
    void OnActivated() override;

private:
    void ApplyColor(Color color);
    ColorType _currentCarColor = ColorType::Empty;
};

}  // namespace ardeno
