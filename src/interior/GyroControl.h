// The interior camera's gyroscope steering: on its first frame the camera is put under a new
// "Camera Container" (keeping its world pose); when the device has a gyroscope the container is
// turned to match the sensor's frame and, every frame, the camera's local rotation follows the
// attitude. Without a gyroscope it never touches the camera after that first frame.
#pragma once

#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

class GyroControl : public Behaviour {
    ARDENO_BEHAVIOUR(GyroControl, Behaviour)
public:
    bool gyroEnabled = false;
    Ref<SceneObject> cameraContainer;
    Quaternion rot;

    static void Describe(TypeBuilder<GyroControl>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    bool EnableGyro();
};

}  // namespace ardeno
