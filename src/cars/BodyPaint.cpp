// Painting a car: palette lookup and the tint of its car-paint materials.
#include "cars/BodyPaint.h"

#include "platform/material.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(BodyPaint);

void BodyPaint::Describe(TypeBuilder<BodyPaint>& t) {
    t.Field("BodyMeshList", &BodyPaint::BodyMeshList);
    t.Field("_TintColor", &BodyPaint::_TintColor);
    t.Field("currentColorStyle", &BodyPaint::currentColorStyle);
    t.Field("CarColorList", &BodyPaint::CarColorList);
    t.Field("CurrentCarColor", &BodyPaint::_currentCarColor);
}

void BodyPaint::Paint(ColorType colorType) {
    _currentCarColor = colorType;
    currentColorStyle = CarColor::GetColorStyle(colorType);
    ApplyColor(currentColorStyle.color.ToColor());
}

void BodyPaint::ApplyColor(Color color) {
    const Shader* dummy = Shader::Find("Ardeno/CarBodyDummy");
    const Shader* paint = Shader::Find("Ardeno/CarBodyPaint");
    for (const Ref<MeshRenderer>& entry : BodyMeshList) {
        MeshRenderer* renderer = entry.Get();
        if (!renderer) continue;
        for (const auto& material : renderer->Materials()) {
            const Shader* shader = material->GetShader();
            // A material without a shader is no car paint, even when a shader is missing.
            if (shader && (shader == dummy || shader == paint)) material->SetColor(_TintColor, color);
        }
    }
}

void BodyPaint::OnActivated() {
    if (currentColorStyle.colorType == ColorType::Empty && !CarColorList.empty()) Paint(CarColorList.front());
}

}  // namespace ardeno
