// Drag steering of the interior camera when no gyroscope is in use.
#include "interior/DragLookControl.h"

#include <algorithm>
#include <cmath>

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(DragLookControl);

void DragLookControl::Describe(TypeBuilder<DragLookControl>& t) {
    t.Field("gyroControl", &DragLookControl::gyroControl);
    t.Field("degreesPerPixel", &DragLookControl::degreesPerPixel);
    t.Field("pitchLimit", &DragLookControl::pitchLimit);
}

namespace {
// An angle read back in [0, 360) as a signed angle in [-180, 180).
float Signed(float degrees) {
    return degrees >= 180.0f ? degrees - 360.0f : degrees;
}
}  // namespace

Transform* DragLookControl::Steered() const {
    GyroControl* gyro = gyroControl.Get();
    if (!gyro || gyro->gyroEnabled) return nullptr;
    return &gyro->GetTransform();
}

void DragLookControl::OnPointerDown(Vector2) {
    // Each drag starts from the camera's present view, whatever turned it last.
    Transform* camera = Steered();
    if (!camera) return;
    const Vector3 euler = camera->LocalEulerAngles();
    yaw_ = euler.y;
    pitch_ = std::clamp(Signed(euler.x), -pitchLimit, pitchLimit);
}

void DragLookControl::OnPointerDrag(Vector2, Vector2 deltaPixels) {
    Transform* camera = Steered();
    if (!camera) return;
    yaw_ = std::fmod(yaw_ - deltaPixels.x * degreesPerPixel, 360.0f);
    pitch_ = std::clamp(pitch_ + deltaPixels.y * degreesPerPixel, -pitchLimit, pitchLimit);
    camera->SetLocalEulerAngles({pitch_, yaw_, 0.0f});
}

}  // namespace ardeno
