// The camera device calls, forwarded to the installed tracker.
#include "platform/camera_device.h"

#include "platform/ar_tracking.h"

namespace ardeno {

bool CameraDevice::SetFocusMode(FocusMode mode) {
    return ArTracking::Tracker().SetFocusMode(mode);
}

void CameraDevice::Stop() {
    ArTracking::StopTracker();
}

}  // namespace ardeno
