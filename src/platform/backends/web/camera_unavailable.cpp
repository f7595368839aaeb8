// The browser build has no camera tracker yet: every request for one, or for a camera picture,
// is answered with the line the desktop gives when its camera tracker module is missing.
#include "platform/ar_tracking.h"

namespace ardeno {

namespace {
constexpr const char* kMissing =
    "the camera tracker module ardeno-camera-tracker.so is missing (the web build has none)";
}

std::unique_ptr<ArTracker> CreateCameraTracker(const CameraTrackerConfig&, std::string* error) {
    *error = kMissing;
    return nullptr;
}

OwnedImage LoadCameraPicture(const std::filesystem::path&, std::string* error) {
    *error = kMissing;
    return OwnedImage{};
}

}  // namespace ardeno
