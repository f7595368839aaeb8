// CameraFraming: applies its framing on activation and restores the camera's own on deactivation.
#include "platform/camera_framing.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(CameraFraming);

void CameraFraming::Describe(TypeBuilder<CameraFraming>& t) {
    t.Field("camera", &CameraFraming::camera);
    t.Field("lensShift", &CameraFraming::lensShift);
    t.Field("fieldOfView", &CameraFraming::fieldOfView);
}

void CameraFraming::OnActivated() {
    Camera* cam = camera.Get();
    if (!cam) return;
    _framed = camera;
    _ownLensShift = cam->lensShift;
    _ownFieldOfView = cam->fieldOfView;
    cam->lensShift = lensShift;
    if (fieldOfView > 0.0f) cam->fieldOfView = fieldOfView;
}

void CameraFraming::OnDeactivated() {
    Camera* cam = _framed.Get();
    _framed = {};
    if (!cam) return;
    cam->lensShift = _ownLensShift;
    cam->fieldOfView = _ownFieldOfView;
}

}  // namespace ardeno
