// Opens the camera tracker module (ardeno-camera-tracker.so) on first need: beside the executable
// (the build folder) or in ../lib/ardeno-catalogue (the installed layout). It stays loaded for the
// rest of the process, since the trackers it makes run its code. A missing or broken module is one
// line naming the file and the reason.
#include <dlfcn.h>

#include <system_error>

#include "platform/ar_tracking.h"
#include "platform/backends/camera_module/camera_module.h"

namespace ardeno {

namespace {

constexpr const char* kModuleFile = "ardeno-camera-tracker.so";

struct LoadedModule {
    const CameraTrackerModule* module = nullptr;
    std::string error;
};

LoadedModule Load() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = ec ? std::filesystem::path(".") : exe.parent_path();
    const std::filesystem::path installed = dir / "../lib/ardeno-catalogue";
    std::filesystem::path file = dir / kModuleFile;
    if (!std::filesystem::exists(file, ec)) file = (installed / kModuleFile).lexically_normal();
    LoadedModule loaded;
    if (!std::filesystem::exists(file, ec)) {
        loaded.error = std::string("the camera tracker module ") + kModuleFile + " is missing (looked in " +
                       dir.string() + " and " + installed.lexically_normal().string() + ")";
        return loaded;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        loaded.error = "the camera tracker module " + file.string() +
                       " cannot be loaded: " + (reason ? reason : "unknown reason");
        return loaded;
    }
    using Entry = const CameraTrackerModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "ardeno_camera_tracker_module"));
    const CameraTrackerModule* module = entry ? entry() : nullptr;
    if (!module || module->version != CameraTrackerModule::kVersion || !module->create ||
        !module->loadImage) {
        loaded.error = "the camera tracker module " + file.string() + " does not belong to this build";
        dlclose(handle);
        return loaded;
    }
    loaded.module = module;
    return loaded;
}

const CameraTrackerModule* Module(std::string* error) {
    static const LoadedModule loaded = Load();
    if (!loaded.module) *error = loaded.error;
    return loaded.module;
}

}  // namespace

std::unique_ptr<ArTracker> CreateCameraTracker(const CameraTrackerConfig& config, std::string* error) {
#ifdef __linux__
    // A missing camera is an expected answer, found without loading the module.
    std::error_code ec;
    if (config.source == CameraTrackerConfig::Source::Device &&
        !std::filesystem::exists("/dev/video" + std::to_string(config.device), ec)) {
        *error = "camera " + std::to_string(config.device) + " is not there";
        return nullptr;
    }
#endif
    const CameraTrackerModule* module = Module(error);
    return module ? module->create(config, error) : nullptr;
}

OwnedImage LoadCameraPicture(const std::filesystem::path& file, std::string* error) {
    const CameraTrackerModule* module = Module(error);
    return module ? module->loadImage(file, error) : OwnedImage{};
}

}  // namespace ardeno
