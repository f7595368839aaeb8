// CameraFraming: asks for its framing on activation and for the camera's own on deactivation.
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
    _ownLensShift = cam->FramingShift();
    _ownFieldOfView = cam->FramingFieldOfView();
    cam->SetFraming(lensShift, fieldOfView > 0.0f ? fieldOfView : _ownFieldOfView);
}

void CameraFraming::OnDeactivated() {
    Camera* cam = _framed.Get();
    _framed = {};
    if (!cam) return;
    cam->SetFraming(_ownLensShift, _ownFieldOfView);
}

}  // namespace ardeno
