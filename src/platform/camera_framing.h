// CameraFraming: while its object is active, a camera frames the view with another lens shift and
// field of view, and goes back to its own framing when the object goes inactive (gliding both ways
// over the camera's framingSeconds). A screen that covers part of the view (a side panel) carries
// one so that the 3D subject sits in the part left free.
#pragma once

#include "platform/camera.h"
#include "platform/scene_object.h"

namespace ardeno {

class CameraFraming : public Behaviour {
    ARDENO_BEHAVIOUR(CameraFraming, Behaviour)
public:
    Ref<Camera> camera;
    Vector2 lensShift;         // in halves of the viewport, as Camera::lensShift
    float fieldOfView = 0.0f;  // vertical, degrees; 0 keeps the camera's own

    static void Describe(TypeBuilder<CameraFraming>& t);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<Camera> _framed;  // the camera whose own framing is held below, while framed
    Vector2 _ownLensShift;
    float _ownFieldOfView = 0.0f;
};

}  // namespace ardeno
