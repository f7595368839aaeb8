// Focus mode on start, camera stop on unload.
#include "ar/CameraShakeFix.h"

#include "platform/camera_device.h"
#include "platform/log.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(CameraShakeFix);

void CameraShakeFix::OnFirstFrame() {
    if (!CameraDevice::SetFocusMode(FocusMode::ContinuousAuto))
        Log::Info("Failed to set focus mode (unsupported mode).");
}

void CameraShakeFix::OnDestroyed() {
    CameraDevice::Stop();
}

}  // namespace ardeno
