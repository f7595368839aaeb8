// The AR tracker for the run.
#include "main/camera_setup.h"

#include <algorithm>
#include <cctype>

#include "platform/ar_tracking.h"
#include "platform/log.h"

namespace ardeno {

namespace {

// Tries the possible picture sources in order and installs the first tracker that can be created.
// An explicit --camera source is final: if it fails, the caller gets an error and nothing is
// installed. Otherwise a run with a window tries a device, and the scripted tracker is the last
// resort.
constexpr const char* kNoCameraHint =
    "No camera found: connect one, or start with --camera PATH to scan a video or a folder of images.";

bool IsDeviceNumber(const std::string& text) {
    // One to three digits make a device number, so "0" is a device and "1234" a path; the limit
    // also keeps std::stoi below from overflowing.
    return !text.empty() && text.size() < 4 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool InstallArTracker(const Options& options, bool headless, const std::filesystem::path& contentRoot,
                      std::string* error) {
    CameraTrackerConfig config;
    config.pages = contentRoot / "pages";
    if (options.camera) {
        if (IsDeviceNumber(*options.camera)) {
            config.source = CameraTrackerConfig::Source::Device;
            config.device = std::stoi(*options.camera);
        } else {
            config.source = CameraTrackerConfig::Source::Path;
            config.path = *options.camera;
        }
        auto tracker = CreateCameraTracker(config, error);
        if (!tracker) {
            *error = "--camera " + *options.camera + ": " + *error;
            return false;
        }
        ArTracking::Install(std::move(tracker));
        return true;
    }
    if (!headless) {
        // Changes a copy, so the config captured by the scripted tracker's factory below keeps its
        // default source.
        CameraTrackerConfig camera = config;
        camera.source = CameraTrackerConfig::Source::Device;
        std::string ignored;
        if (auto tracker = CreateCameraTracker(camera, &ignored)) {
            ArTracking::Install(std::move(tracker));
            return true;
        }
        Log::Info(kNoCameraHint);
    }
    // Pictures fed by a script (ar frame) still go through the recogniser.
    ArTracking::Install(std::make_unique<ScriptedTracker>(kNoCameraHint, [config] {
        std::string ignored;
        return CreateCameraTracker(config, &ignored);
    }));
    return true;
}

}  // namespace ardeno
