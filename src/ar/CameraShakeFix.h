// The AR camera's settings: continuous auto-focus from the scene's first frame (a camera that
// refuses it is noted in the log and scanning goes on), and the camera stopped when the scene
// unloads.
#pragma once

#include "platform/scene_object.h"

namespace ardeno {

class CameraShakeFix : public Behaviour {
    ARDENO_BEHAVIOUR(CameraShakeFix, Behaviour)
public:
    static void Describe(TypeBuilder<CameraShakeFix>&) {}

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace ardeno
