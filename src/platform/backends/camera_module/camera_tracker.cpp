// The camera tracker: pictures from a camera (grabbed on a thread of its own so that the frame
// loop never waits for the camera), a video file or a folder of images (played at their frame
// rate, looping), or fed one by one; recognised by the page recogniser on the main thread; each
// picture published as the camera feed and each page reported found, placed or lost. A picture
// larger than the screen shows and the recogniser needs is reduced first. Part of the camera
// tracker module (camera_module.h).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/ar_tracking.h"
#include "platform/backends/camera_module/camera_module.h"
#include "platform/camera_feed.h"
#include "platform/frame_source.h"
#include "platform/image_limits.h"
#include "platform/log.h"
#include "platform/page_recogniser.h"

namespace ardeno {

namespace {

constexpr float kHorizontalFov = 60.0f;  // the recogniser's camera model
constexpr double kFedPictureStep = 1.0 / 30.0;
// The longer side of the largest picture published and recognised: more than a screen shows behind
// the 3D view and than the recogniser's working resolution; poses do not depend on the scale.
constexpr int kMaxPictureSide = 1920;

// The view borrows the Mat's pixels, so the Mat must outlive it. The row length comes from step,
// which includes any padding; an unpadded BGR row of 640 pixels takes 1920 bytes.
ImageView ViewOf(const cv::Mat& mat) {
    return ImageView{mat.cols, mat.rows, static_cast<int>(mat.step),
                     mat.channels() == 1 ? PixelFormat::Grey8 : PixelFormat::Bgr8, mat.data};
}

class CameraTracker : public ArTracker {
public:
    explicit CameraTracker(CameraTrackerConfig config) : config_(std::move(config)) {}
    // Stop has to join the thread here, since destroying a std::thread that is still joinable ends
    // the process.
    ~CameraTracker() override { Stop(); }

    // Checks that the source can be opened. A camera is let go again until an image target starts
    // following, so that it is not held (nor lit) outside the AR scene.
    bool Open(std::string* error) {
        if (config_.source == CameraTrackerConfig::Source::Device) {
            if (!OpenDevice(error)) return false;
            std::lock_guard lock(captureMutex_);
            capture_.release();
            return true;
        }
        if (config_.source == CameraTrackerConfig::Source::Path) {
            source_ = FrameSource::Open(config_.path, error);
            return source_ != nullptr;
        }
        return true;
    }

    void Start() override {
        std::string error;
        // A thread that is already running makes a second Start do nothing.
        if (config_.source == CameraTrackerConfig::Source::Device && !grabber_.joinable()) {
            // The camera may be open already, because SetFocusMode opens it when called before
            // Start.
            if (capture_.isOpened() || OpenDevice(&error)) {
                // Must be cleared before the thread is made: an earlier Stop left it true, and
                // Grab would return at once.
                stopGrabbing_ = false;
                started_ = std::chrono::steady_clock::now();
                grabber_ = std::thread([this] { Grab(); });
            } else {
                Log::Error(error);
            }
        } else if (config_.source == CameraTrackerConfig::Source::Path && !source_) {
            source_ = FrameSource::Open(config_.path, &error);
            if (!source_) Log::Error(error);
        }
    }

    void Stop() override {
        stopGrabbing_ = true;
        // Joined before captureMutex_ is taken; Grab needs that mutex to finish its pass, so
        // joining while holding it would deadlock.
        if (grabber_.joinable()) grabber_.join();
        {
            std::lock_guard lock(captureMutex_);
            capture_.release();
        }
        source_.reset();
        clock_ = 0;
        nextFrameAt_ = 0;
        // Camera and file times start again from zero after a stop, so the recogniser must forget
        // what it tracked under the old times.
        if (recogniser_) recogniser_->Reset();
        CameraFeed::Clear();
    }

    bool SetFocusMode(FocusMode mode) override {
        std::string error;
        if (config_.source == CameraTrackerConfig::Source::Device && !capture_.isOpened() &&
            !OpenDevice(&error))
            return false;
        std::lock_guard lock(captureMutex_);
        // With a file or fed pictures the capture was never opened, so the answer is false.
        if (!capture_.isOpened()) return false;
        switch (mode) {
            case FocusMode::ContinuousAuto:
                return capture_.set(cv::CAP_PROP_AUTOFOCUS, 1);
            case FocusMode::Infinity:
                // Autofocus goes off first, and the focus value is set only if the camera accepted
                // that.
                return capture_.set(cv::CAP_PROP_AUTOFOCUS, 0) && capture_.set(cv::CAP_PROP_FOCUS, 0);
            case FocusMode::Normal:
                return capture_.set(cv::CAP_PROP_AUTOFOCUS, 0);
            default:
                return false;
        }
    }

    void Advance(float unscaledDeltaTime) override {
        if (grabber_.joinable()) {
            cv::Mat picture;
            {
                std::lock_guard lock(latestMutex_);
                // No new picture since the last frame: return without recognising the same one
                // twice.
                if (latestNumber_ == takenNumber_) return;
                takenNumber_ = latestNumber_;
                // Copies only the Mat header and shares the pixels, so the lock is held briefly
                // and recognition runs outside it.
                picture = latest_;
            }
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            Recognise(ViewOf(picture), now);
        } else if (source_) {
            AdvanceSource(unscaledDeltaTime);
        }
    }

    std::optional<std::string> FeedImage(const ImageView& picture) override {
        if (picture.Empty()) return std::string("the picture is empty");
        fedTime_ += kFedPictureStep;
        Recognise(picture, fedTime_);
        return std::nullopt;
    }

private:
    bool OpenDevice(std::string* error) {
        const std::string name = "camera " + std::to_string(config_.device);
#ifdef __linux__
        // A missing camera is an expected answer; asking OpenCV would only add its own warnings.
        if (!std::filesystem::exists("/dev/video" + std::to_string(config_.device))) {
            *error = name + " is not there";
            return false;
        }
#endif
        {
            std::lock_guard lock(captureMutex_);
            capture_.open(config_.device);
        }
        if (!capture_.isOpened()) {
            *error = name + " cannot be opened";
            return false;
        }
        const auto width = static_cast<int64_t>(capture_.get(cv::CAP_PROP_FRAME_WIDTH));
        const auto height = static_cast<int64_t>(capture_.get(cv::CAP_PROP_FRAME_HEIGHT));
        if (auto refusal = width > 0 && height > 0 ? DeclaredSizeRefusal(width, height) : std::nullopt) {
            std::lock_guard lock(captureMutex_);
            capture_.release();
            *error = name + " " + *refusal;
            return false;
        }
        return true;
    }

    void Grab() {
        while (!stopGrabbing_) {
            // A new Mat for each pass, because latest_ and the picture in Advance share its
            // pixels. Reusing one Mat could let the next read overwrite a picture while it is
            // being recognised.
            cv::Mat frame;
            bool ok = false;
            {
                std::lock_guard lock(captureMutex_);
                ok = capture_.isOpened() && capture_.read(frame) && !frame.empty();
            }
            if (!ok) {
                // Keeps a failing camera from spinning the thread. The sleep is outside the lock,
                // so Stop and SetFocusMode can get at the capture.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            std::lock_guard lock(latestMutex_);
            latest_ = frame;
            ++latestNumber_;
        }
    }

    // Plays the file source at its own frame rate; at its end it starts over with every page lost.
    void AdvanceSource(float unscaledDeltaTime) {
        clock_ += unscaledDeltaTime;
        if (clock_ < nextFrameAt_) return;
        // A rate below 1, such as 0 for unknown, counts as one picture a second.
        const double step = 1.0 / std::max(source_->FramesPerSecond(), 1.0);
        std::string error;
        std::optional<OwnedImage> frame = source_->Next(&error);
        // An empty error means the end of the source, a filled one a failed read; both start over.
        // The first picture then comes on the next call. If reopening fails, source_ stays null
        // and Advance idles until Start opens it again.
        if (!frame) {
            if (!error.empty()) Log::Error(error);
            source_ = FrameSource::Open(config_.path, &error);
            if (recogniser_) recogniser_->Reset();
            ArTracking::ReportAllLost();
            clock_ = nextFrameAt_ = 0;
            if (!source_) Log::Error(error);
            return;
        }
        nextFrameAt_ += step;
        // At 30 pictures a second with nextFrameAt_ at 0.033, a stall to 0.5 would give 0.067; it
        // is moved up to 0.5, so one picture is played instead of about a dozen in a row.
        if (nextFrameAt_ < clock_) nextFrameAt_ = clock_;  // fell behind: no burst of catching up
        Recognise(frame->View(), clock_);
    }

    PageRecogniser* Recogniser() {
        if (recogniser_ || loadFailed_) return recogniser_.get();
        PageRecogniserOptions options;
        options.cacheDir = config_.cacheDir;
        options.horizontalFovDegrees = kHorizontalFov;
        PageRecogniserLoad load = PageRecogniser::FromFolder(config_.pages, options);
        if (!load.warning.empty()) Log::Error(load.warning);
        for (const std::string& page : load.skipped) Log::Error("catalogue page skipped: " + page);
        if (!load) {
            Log::Error("the catalogue pages cannot be recognised: " + load.error);
            loadFailed_ = true;
            return nullptr;
        }
        recogniser_ = std::move(load.recogniser);
        return recogniser_.get();
    }

    // The picture itself, or its reduction into `reduced` when it is larger than kMaxPictureSide.
    static ImageView Reduced(const ImageView& picture, cv::Mat& reduced) {
        const int side = std::max(picture.width, picture.height);
        if (side <= kMaxPictureSide) return picture;
        const double scale = static_cast<double>(kMaxPictureSide) / side;
        const cv::Mat whole(picture.height, picture.width,
                            picture.format == PixelFormat::Grey8 ? CV_8UC1 : CV_8UC3,
                            const_cast<uint8_t*>(picture.pixels), static_cast<size_t>(picture.stride));
        cv::resize(whole, reduced,
                   cv::Size(std::max(1, cvRound(picture.width * scale)),
                            std::max(1, cvRound(picture.height * scale))),
                   0, 0, cv::INTER_AREA);
        return ViewOf(reduced);
    }

    void Recognise(const ImageView& whole, double timeSeconds) {
        cv::Mat reduced;
        const ImageView picture = Reduced(whole, reduced);
        CameraFeed::Publish(picture, kHorizontalFov);
        PageRecogniser* recogniser = Recogniser();
        if (!recogniser) return;
        const TrackedFrame frame = recogniser->Track(picture, timeSeconds);
        for (const PageEvent& event : frame.events)
            if (event.kind == PageEventKind::Lost) ArTracking::Report(event.name, false);
        for (const PageSighting& page : frame.pages)
            ArTracking::Report(page.name, true, TargetPoseFromPage(page.pose));
    }

    CameraTrackerConfig config_;
    std::unique_ptr<PageRecogniser> recogniser_;
    bool loadFailed_ = false;

    // Held while capture_ is opened, read, set or released. Grab keeps it for a whole read, so a
    // change of focus may wait for one picture.
    std::mutex captureMutex_;
    cv::VideoCapture capture_;
    std::thread grabber_;
    std::atomic<bool> stopGrabbing_{false};
    std::mutex latestMutex_;
    cv::Mat latest_;
    // They differ while a picture is waiting. If 5 was taken and the thread has since stored 6, 7
    // and 8, Advance takes 8 and the other two are dropped.
    uint64_t latestNumber_ = 0, takenNumber_ = 0;
    std::chrono::steady_clock::time_point started_;

    std::unique_ptr<FrameSource> source_;
    double clock_ = 0, nextFrameAt_ = 0;
    double fedTime_ = 0;
};

}  // namespace

// Only the source is checked here. A fault in the pages folder shows up later, in the log, at the
// first picture.
std::unique_ptr<ArTracker> OpenCameraTracker(const CameraTrackerConfig& config, std::string* error) {
    auto tracker = std::make_unique<CameraTracker>(config);
    if (!tracker->Open(error)) return nullptr;
    return tracker;
}

}  // namespace ardeno
