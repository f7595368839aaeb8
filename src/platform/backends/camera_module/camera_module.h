// The camera tracker module's entry point, shared by the module (ardeno-camera-tracker.so: the
// camera tracker, the page recogniser and OpenCV's video input) and the loader in the engine
// layer that opens it with dlopen when a camera source or a fed picture first needs it, so that
// runs without either never load OpenCV. Both sides are built together; the version guards a
// stale module left beside a newer executable.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ar_tracking.h"
#include "platform/camera_image.h"

namespace ardeno {

struct CameraTrackerModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    // Nothing (with a one-line *error) when the source cannot be opened.
    std::unique_ptr<ArTracker> (*create)(const CameraTrackerConfig& config, std::string* error) = nullptr;
    // A still image as BGR; empty with *error set when it cannot be read.
    OwnedImage (*loadImage)(const std::filesystem::path& file, std::string* error) = nullptr;
};

// The camera tracker itself, for the module and for tests that link it directly.
std::unique_ptr<ArTracker> OpenCameraTracker(const CameraTrackerConfig& config, std::string* error);

}  // namespace ardeno

// The symbol the loader looks up.
extern "C" const ardeno::CameraTrackerModule* ardeno_camera_tracker_module();
