// The showroom's orbit camera rig: it always glides towards its target; in free view one finger
// orbits it and two fingers pinch-zoom between fixed limits; while two cars are compared it
// glides to their midpoint and circles them at a fixed low pitch. The camera is a child of the
// rig on its local -z axis. It writes only its own state, the rig's pose and the camera's offset.
#pragma once

#include "platform/scene_object.h"

namespace ardeno {

class CameraFollow : public Behaviour {
    ARDENO_BEHAVIOUR(CameraFollow, Behaviour)
public:
    float CameraMoveSpeed = 120.0f;
    Ref<SceneObject> CameraFollowObj;
    Ref<SceneObject> CameraFollowObj2;
    Ref<SceneObject> CameraObj;
    bool IsEnabled = false;
    float clampAngle = 80.0f;
    float inputSensitivity = 150.0f;
    float ZoomSpeed = 0.0f;
    float DistanceToPlayer = 0.0f;
    float MinDistanceToPlayer = 0.0f;
    float MaxDistanceToPlayer = 0.0f;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float finalInputX = 0.0f;
    float finalInputZ = 0.0f;
    float rotY = 0.0f;
    float rotX = 0.0f;
    bool IsOnCompareView = false;

    static void Describe(TypeBuilder<CameraFollow>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;

private:
    void FreeView();
    void CompareView();
    void PlaceCamera();
};

}  // namespace ardeno
