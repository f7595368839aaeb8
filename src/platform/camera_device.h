// The AR camera device: the focus mode of the camera that feeds the tracker, and stopping it.
// Used by the AR scene's camera settings; the calls go to the installed tracker (ar_tracking.h),
// which knows whether a real camera stands behind it. Never throws; a refusal is a false result.
#pragma once

namespace ardeno {

enum class FocusMode { Normal, TriggerAuto, ContinuousAuto, Infinity, Macro };

class CameraDevice {
public:
    // Asks the camera to focus this way; false when the device does not offer the mode.
    static bool SetFocusMode(FocusMode mode);
    // Stops the camera; it starts again when an image target next starts following its page.
    static void Stop();
};

}  // namespace ardeno
