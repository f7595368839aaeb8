// The browser's camera tracker: the rear camera (web_camera.js) asked when the first image target
// starts following, its pictures recognised in a Web Worker (recogniser_worker/), and each answer
// taken on the next frame: the picture the worker saw is published as the camera feed (held by the
// page, which uploads it into the renderer's texture itself) with the light the worker measured,
// and its pages reported found, placed or lost together, so the car stands where the page is in
// the picture behind it. The drawing never waits for the camera or the recogniser. A refused or
// missing camera is told on the AR screen in one line (the tracker's source hint), and the rest
// of the app goes on.
#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/ar_tracking.h"
#include "platform/camera_feed.h"
#include "platform/log.h"

namespace ardeno {

namespace {

constexpr float kHorizontalFov = 60.0f;  // the recogniser's camera model, as in the worker
constexpr const char* kFocusRefused = "Failed to set focus mode (unsupported mode).";

enum class CameraState { Idle, Asking, Running, Refused, Missing, Insecure, Failed, Unsupported };

EM_JS(void, ardeno_camera_start, (), { Module.ardenoCamera.start(); });
EM_JS(void, ardeno_camera_stop, (), { Module.ardenoCamera.stop(); });
EM_JS(void, ardeno_camera_pump, (), { Module.ardenoCamera.pump(); });
EM_JS(void, ardeno_camera_want_focus, (), { Module.ardenoCamera.focusWanted = true; });
EM_JS(int, ardeno_camera_state, (), {
    return [ "idle", "asking", "running", "refused", "missing", "insecure", "failed", "unsupported" ].indexOf(
        Module.ardenoCamera.state);
});
// The browser's reason for the camera's refusal or failure (malloc'd).
EM_JS(char*, ardeno_camera_failure, (),
      { return Module.ardenoCamera.newText(Module.ardenoCamera.failure || ""); });
// Whether the camera turned down continuous focus since the last call.
EM_JS(int, ardeno_camera_take_focus_refusal, (), {
    const refused = Module.ardenoCamera.focusRefused;
    Module.ardenoCamera.focusRefused = false;
    return refused ? 1 : 0;
});
// The reason the trained pages could not be loaded, once (malloc'd), or null.
EM_JS(char*, ardeno_camera_take_pages_failure, (), {
    const failure = Module.ardenoCamera.pagesFailed;
    if (!failure) return 0;
    Module.ardenoCamera.pagesFailed = "";
    return Module.ardenoCamera.newText(failure);
});
// The size of the waiting answer's picture; 0 when there is none.
EM_JS(int, ardeno_camera_answer_size, (int* width, int* height), {
    const answer = Module.ardenoCamera.answer;
    if (!answer) return 0;
    HEAP32[width >> 2] = answer.picture.displayWidth;
    HEAP32[height >> 2] = answer.picture.displayHeight;
    return 1;
});
// Takes the waiting answer (its picture is the next to upload) and returns its text (malloc'd).
EM_JS(char*, ardeno_camera_take_answer, (),
      { return Module.ardenoCamera.newText(Module.ardenoCamera.take()); });
// Uploads the taken answer's picture into the texture bound to the 2D target; the browser's reason
// when it refused (malloc'd), else null.
EM_JS(char*, ardeno_camera_upload, (), {
    const failure = Module.ardenoCamera.upload();
    return failure ? Module.ardenoCamera.newText(failure) : 0;
});

// A picture that cannot be shown is told once; the one shown before stays.
void UploadTakenPicture() {
    static bool told = false;
    if (char* failure = ardeno_camera_upload()) {
        if (!told) Log::Error(std::string("the camera's picture cannot be shown: ") + failure);
        told = true;
        std::free(failure);
    }
}

// One worker answer's lines: "light R G B", "lost NAME" and "page NAME r0..r8 t0 t1 t2" (see the
// worker). The picture is published with its light before its pages are reported.
void PublishAnswer(const std::string& text, int width, int height) {
    std::istringstream lines(text);
    std::string line;
    Vector3 light{1, 1, 1};
    if (text.rfind("light ", 0) == 0 && std::getline(lines, line)) {
        std::istringstream words(line.substr(6));
        Vector3 read;
        if (words >> read.x >> read.y >> read.z) light = read;
    }
    CameraFeed::PublishHeld(width, height, light, UploadTakenPicture, kHorizontalFov);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "lost") {
            ArTracking::Report(name, false);
        } else if (kind == "page") {
            PagePose pose;
            for (double& r : pose.rotation) words >> r;
            for (double& t : pose.translationMm) words >> t;
            if (words) ArTracking::Report(name, true, TargetPoseFromPage(pose));
        }
    }
}

class WebCameraTracker : public ArTracker {
public:
    ~WebCameraTracker() override { Stop(); }

    void Start() override { ardeno_camera_start(); }

    void Stop() override {
        ardeno_camera_stop();
        CameraFeed::Clear();
    }

    // The camera's answer comes later: continuous focus is asked for when the camera opens, and a
    // camera that does not offer it is logged then with the desktop's line.
    bool SetFocusMode(FocusMode mode) override {
        if (mode == FocusMode::ContinuousAuto) {
            ardeno_camera_want_focus();
            return true;
        }
        return mode == FocusMode::Normal;
    }

    void Advance(float) override {
        const auto state = static_cast<CameraState>(ardeno_camera_state());
        if (state != state_ && state > CameraState::Running) {
            char* failure = ardeno_camera_failure();
            Log::Error(std::string("the camera cannot be used") + (*failure ? ": " : "") + failure);
            std::free(failure);
        }
        state_ = state;
        if (ardeno_camera_take_focus_refusal()) Log::Info(kFocusRefused);
        if (char* failure = ardeno_camera_take_pages_failure()) {
            Log::Error(std::string("the catalogue pages cannot be recognised: ") + failure);
            std::free(failure);
        }
        int width = 0, height = 0;
        if (ardeno_camera_answer_size(&width, &height)) {
            char* text = ardeno_camera_take_answer();
            PublishAnswer(text, width, height);
            std::free(text);
        }
        ardeno_camera_pump();
    }

    std::optional<std::string> FeedImage(const ImageView&) override {
        return std::string("the browser's camera tracker takes its pictures from the camera only");
    }

    std::string SourceHint() const override {
        switch (static_cast<CameraState>(ardeno_camera_state())) {
            case CameraState::Refused:
                return "The camera was not allowed: allow this page to use the camera in the browser's "
                       "settings, then open the AR scan again.";
            case CameraState::Missing:
                return "No camera found: connect one, then open the AR scan again.";
            case CameraState::Insecure:
                return "The camera needs a secure page: open this page with https://.";
            case CameraState::Failed:
                return "The camera cannot be started: close any other app that uses it, then open the AR "
                       "scan again.";
            case CameraState::Unsupported:
                return "This browser cannot show the camera's pictures: open this page in an up-to-date "
                       "browser.";
            default:
                return {};
        }
    }

private:
    CameraState state_ = CameraState::Idle;
};

}  // namespace

std::unique_ptr<ArTracker> CreateCameraTracker(const CameraTrackerConfig& config, std::string* error) {
    if (config.source != CameraTrackerConfig::Source::Device) {
        *error = "the browser's camera tracker reads no video or picture files";
        return nullptr;
    }
    return std::make_unique<WebCameraTracker>();
}

OwnedImage LoadCameraPicture(const std::filesystem::path&, std::string* error) {
    *error = "the browser's camera tracker reads no picture files";
    return OwnedImage{};
}

}  // namespace ardeno
