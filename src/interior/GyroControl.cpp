// The gyroscope camera: the container set-up and the per-frame attitude.
#include "interior/GyroControl.h"

#include "platform/input.h"
#include "platform/world.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(GyroControl);

void GyroControl::Describe(TypeBuilder<GyroControl>& t) {
    t.Field("gyroEnabled", &GyroControl::gyroEnabled);
    t.Field("cameraContainer", &GyroControl::cameraContainer);
    t.Field("rot", &GyroControl::rot);
}

void GyroControl::OnFirstFrame() {
    Transform& camera = GetTransform();
    SceneObject* container = World::Current().CreateObject("Camera Container");
    container->GetTransform().SetPosition(camera.Position());
    camera.SetParent(&container->GetTransform(), true);
    cameraContainer = container;
    gyroEnabled = EnableGyro();
}

bool GyroControl::EnableGyro() {
    if (!Input::GyroSupported()) return false;
    Input::SetGyroEnabled(true);
    if (SceneObject* container = cameraContainer.Get())
        container->GetTransform().SetRotation(Quaternion::Euler(90.0f, 90.0f, 0.0f));
    rot = {0.0f, 0.0f, 1.0f, 0.0f};
    return true;
}

void GyroControl::OnUpdate() {
    // A sensor that stops reporting leaves the view where it was rather than snapping it.
    if (!gyroEnabled || !Input::GyroEnabled()) return;
    // The sensor's quaternion is renormalised: a drifted length would scale the view.
    GetTransform().localRotation = Input::GyroAttitude().Normalized() * rot;
}

}  // namespace ardeno
