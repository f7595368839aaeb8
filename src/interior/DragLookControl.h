// The interior view's steering on a device without a gyroscope: a drag over the look area (a
// full-screen UI element under the back button) turns the camera as if grabbing the scene: yaw
// without bounds, pitch within ±pitchLimit, no roll. It stands aside whenever the camera's
// GyroControl has a gyroscope in use, so the two never fight over the camera.
#pragma once

#include "interior/GyroControl.h"
#include "platform/ui_events.h"

namespace ardeno {

class DragLookControl : public Behaviour, public PointerDragHandler {
    ARDENO_BEHAVIOUR(DragLookControl, Behaviour)
public:
    Ref<GyroControl> gyroControl;  // on the camera that is turned
    float degreesPerPixel = 0.12f;
    float pitchLimit = 60.0f;

    static void Describe(TypeBuilder<DragLookControl>& t);

    void OnPointerDown(Vector2 pixels) override;
    void OnPointerDrag(Vector2 pixels, Vector2 deltaPixels) override;

private:
    // The camera to turn, or nullptr while the gyroscope steers (or nothing is set).
    Transform* Steered() const;

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace ardeno
