// AR tracking: the image targets' shared view of which printed pages are tracked and where, the
// tracker interface behind it, and the scripted tracker (found and lost by automation command).
// Trackers report into the target table on the main thread; image-target handlers
// (image_target.h) read it each frame. The camera tracker (OpenCV) lives in a module of the
// backends, loaded by CreateCameraTracker on first use. Knows nothing of what the pages show.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera_device.h"
#include "platform/camera_image.h"
#include "platform/maths.h"
#include "platform/page_recogniser.h"
#include "platform/scene_object.h"

namespace ardeno {

// A page's pose in the AR camera's frame (the engine's axes: x right, y up, z forward; metres).
// The target's frame: origin at the page centre, x to the page's right, y out of the page towards
// the camera, z up the page (towards its top edge).
struct TargetPose {
    Vector3 position;
    Quaternion rotation;
};

struct TargetState {
    bool tracked = false;
    std::optional<TargetPose> pose;  // none when the tracker knows only that the page is there
};

// The recogniser's page pose (camera x right, y down, z forward, millimetres) as a target pose.
TargetPose TargetPoseFromPage(const PagePose& page);

class ArTracker {
public:
    virtual ~ArTracker() = default;
    // The camera starts (the first image target starts following) and stops (CameraDevice::Stop).
    virtual void Start() {}
    virtual void Stop() {}
    virtual bool SetFocusMode(FocusMode mode) = 0;
    // Once per frame while started, after the behaviours' steps: take the newest camera picture,
    // recognise, report.
    virtual void Advance(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
    // One camera picture to recognise now (automation, tests); a one-line error when it cannot.
    virtual std::optional<std::string> FeedImage(const ImageView& picture);
    // One line telling how to give the tracker a picture source; empty when it has one.
    virtual std::string SourceHint() const { return {}; }
};

// Found and lost come from automation commands; the device accepts every focus mode unless told
// otherwise. Camera pictures handed to it go to an image tracker made on first use, if it was
// given a way to make one.
class ScriptedTracker : public ArTracker {
public:
    using ImageTrackerFactory = std::function<std::unique_ptr<ArTracker>()>;
    explicit ScriptedTracker(std::string hint = {}, ImageTrackerFactory imageTracker = {});

    void SetFocusSupported(bool supported) { focusSupported_ = supported; }
    bool SetFocusMode(FocusMode mode) override;
    void Stop() override;
    std::optional<std::string> FeedImage(const ImageView& picture) override;
    // The hint until a script feeds a picture: from then on the recogniser has a source.
    std::string SourceHint() const override { return imageTracker_ ? std::string{} : hint_; }

private:
    std::string hint_;
    ImageTrackerFactory makeImageTracker_;
    std::unique_ptr<ArTracker> imageTracker_;
    bool focusSupported_ = true;
};

class ArTracking {
public:
    // Replaces the tracker (the old one is stopped); a hint-less scripted tracker until one is.
    static void Install(std::unique_ptr<ArTracker> tracker);
    static ArTracker& Tracker();
    // Stops and drops the tracker: the scripted tracker, no followers, an empty table. For the end
    // of a run (the camera is released) and for tests.
    static void Reset();

    // Image targets follow a page by name; the first follower starts the tracker.
    static int Follow(const std::string& target);
    static void Unfollow(int id);
    static bool IsFollowed(const std::string& target);

    // Trackers report here; a report of a page nobody follows is kept all the same.
    static void Report(const std::string& target, bool tracked,
                       std::optional<TargetPose> pose = std::nullopt);
    static void ReportAllLost();
    static TargetState State(const std::string& target);
    // Whether any page that an image target follows is tracked now.
    static bool AnyFollowedTracked();

    static std::optional<std::string> FeedImage(const ImageView& picture);
    // Stops the tracker's camera: every page is lost until it runs again.
    static void StopTracker();
    static bool TrackerRunning();
};

// The camera tracker (backends/camera_module/, loaded on first use): recognises the pages of a folder in the
// pictures of a camera, a video file or a folder of images, or only in pictures fed to it.
struct CameraTrackerConfig {
    enum class Source { None, Device, Path };
    Source source = Source::None;
    int device = 0;
    std::filesystem::path path;      // a video file or a folder of images
    std::filesystem::path pages;     // the folder of page images (*.png), one target per file name
    std::filesystem::path cacheDir;  // trained pages; empty: the recogniser's default
};
// Nothing (with a one-line *error) when the source cannot be opened or the module is missing.
std::unique_ptr<ArTracker> CreateCameraTracker(const CameraTrackerConfig& config, std::string* error);
// A still image file as BGR, read by the camera tracker module; empty with *error set when it
// cannot be read or the module is missing.
OwnedImage LoadCameraPicture(const std::filesystem::path& file, std::string* error);

// A label that tells, in one line, how to give the tracker a picture source; empty text when it
// has one, or once it gets one.
class CameraHintLabel : public Behaviour {
    ARDENO_BEHAVIOUR(CameraHintLabel, Behaviour)
public:
    static void Describe(TypeBuilder<CameraHintLabel>&) {}

protected:
    void OnCreate() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

private:
    void Refresh();
};

// A label shown only while no followed page is tracked ("point the camera at a page"): its text
// is hidden as soon as a page is found, and shown again when every page is lost.
class SearchingLabel : public Behaviour {
    ARDENO_BEHAVIOUR(SearchingLabel, Behaviour)
public:
    static void Describe(TypeBuilder<SearchingLabel>&) {}

protected:
    void OnUpdate() override;
};

}  // namespace ardeno
