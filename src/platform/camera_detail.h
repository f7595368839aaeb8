// CameraDetail: while its object is active, a camera draws models at another level of detail (a
// screen that shows several models at once asks for the light one), and goes back to the level it
// had when the object goes inactive. Content places it on the screen that needs it.
#pragma once

#include "platform/camera.h"
#include "platform/scene_object.h"

namespace ardeno {

class CameraDetail : public Behaviour {
    ARDENO_BEHAVIOUR(CameraDetail, Behaviour)
public:
    Ref<Camera> camera;
    ModelDetail detail = ModelDetail::Light;

    static void Describe(TypeBuilder<CameraDetail>& t);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<Camera> _changed;  // the camera changed, while changed
    ModelDetail _before = ModelDetail::Full;
};

}  // namespace ardeno
