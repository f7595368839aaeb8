// A camera's level of detail held while an object is active; see camera_detail.h.
#include "platform/camera_detail.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(CameraDetail);

void CameraDetail::Describe(TypeBuilder<CameraDetail>& t) {
    t.Field("camera", &CameraDetail::camera);
    t.Field("detail", &CameraDetail::detail);
}

void CameraDetail::OnActivated() {
    Camera* cam = camera.Get();
    if (!cam) return;
    _changed = camera;
    _before = cam->modelDetail;
    cam->modelDetail = detail;
}

void CameraDetail::OnDeactivated() {
    Camera* cam = _changed.Get();
    _changed = {};
    if (cam) cam->modelDetail = _before;
}

}  // namespace ardeno
