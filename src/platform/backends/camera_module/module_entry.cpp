// The module's entry point: the camera tracker and the image file reader it carries.
#include "platform/backends/camera_module/camera_module.h"
#include "platform/frame_source.h"

extern "C" const ardeno::CameraTrackerModule* ardeno_camera_tracker_module() {
    static const ardeno::CameraTrackerModule module{ardeno::CameraTrackerModule::kVersion,
                                                    &ardeno::OpenCameraTracker, &ardeno::LoadImageFile};
    return &module;
}
