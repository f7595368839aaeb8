// The target table, the tracker session that advances the tracker each frame, the scripted
// tracker and the "ar" automation command.
#include "platform/ar_tracking.h"

#include <map>

#include "platform/automation_driver.h"
#include "platform/frame_pass.h"
#include "platform/log.h"
#include "platform/ui_graphic.h"

namespace ardeno {

// One session object holds the tracker, the target table and the followers, and the ArTracking
// calls work on it. Follow joins the frame pass and starts the tracker, which is then advanced
// each frame; its reports land in the table that State and AnyFollowedTracked read. Stopping marks
// the targets lost, so no old pose outlives the tracker's run. The "ar" command reports into the
// same table or feeds the tracker a picture, then runs a frame.
ARDENO_REGISTER_BEHAVIOUR(CameraHintLabel);
ARDENO_REGISTER_BEHAVIOUR(SearchingLabel);

// The rotation's second and third columns are the page's y and z axes in camera space. Both are
// negated for the target's axes, then their y is flipped again for the engine, which leaves r[4]
// and r[5] positive. An unrotated page gives forward (0, 1, 0) and up (0, 0, -1), towards the
// camera.
TargetPose TargetPoseFromPage(const PagePose& page) {
    const auto& r = page.rotation;
    // Camera: the recogniser's y points down, the engine's up. Target: its z runs up the page
    // (the page's -y) and its y out of the page (the page's -z).
    const Vector3 forward{static_cast<float>(-r[1]), static_cast<float>(r[4]), static_cast<float>(-r[7])};
    const Vector3 up{static_cast<float>(-r[2]), static_cast<float>(r[5]), static_cast<float>(-r[8])};
    TargetPose pose;
    // Millimetres become metres and y changes sign: (100, 50, 400) gives (0.1, -0.05, 0.4).
    pose.position =
        Vector3{static_cast<float>(page.translationMm[0]), static_cast<float>(-page.translationMm[1]),
                static_cast<float>(page.translationMm[2])} *
        0.001f;
    pose.rotation = Quaternion::LookRotation(forward, up);
    return pose;
}

std::optional<std::string> ArTracker::FeedImage(const ImageView&) {
    return std::string("this tracker does not recognise camera pictures");
}

// ---------------------------------------------------------------------------------------------
// Scripted tracker

ScriptedTracker::ScriptedTracker(std::string hint, ImageTrackerFactory imageTracker)
    : hint_(std::move(hint)), makeImageTracker_(std::move(imageTracker)) {}

// The requested mode is ignored; the answer is the flag that "ar focus" sets.
bool ScriptedTracker::SetFocusMode(FocusMode) {
    return focusSupported_;
}

void ScriptedTracker::Stop() {
    if (imageTracker_) imageTracker_->Stop();
}

std::optional<std::string> ScriptedTracker::FeedImage(const ImageView& picture) {
    if (!imageTracker_) {
        if (!makeImageTracker_) return ArTracker::FeedImage(picture);
        // A factory that returns null is asked again on the next picture; a tracker once made is
        // kept and started here.
        imageTracker_ = makeImageTracker_();
        if (!imageTracker_) return std::string("the image tracker could not be made");
        imageTracker_->Start();
    }
    return imageTracker_->FeedImage(picture);
}

// ---------------------------------------------------------------------------------------------
// Session

namespace {

// The running flag pairs the tracker's Start and Stop, so repeated calls reach it once. The
// tracker pointer is never null, which Tracker() relies on.
class TrackerSession : public AdvancedEachFrame {
public:
    std::unique_ptr<ArTracker> tracker = std::make_unique<ScriptedTracker>();
    std::map<std::string, TargetState> targets;
    std::map<int, std::string> followers;
    int nextFollower = 1;
    bool running = false;

    void AdvanceFrame(float, float unscaledDeltaTime) override {
        // The session can still be in the frame pass after StopTracker, so the flag is needed
        // here.
        if (running) tracker->Advance(unscaledDeltaTime);
    }
    void Start() {
        if (running) return;
        running = true;
        tracker->Start();
    }
    void Stop() {
        if (running) tracker->Stop();
        running = false;
        // Cleared after the tracker's Stop, so that a report made while stopping does not survive.
        // The names stay in the table.
        for (auto& [name, state] : targets) state = TargetState{};
    }
};

// Never destroyed: the tracker is dropped by ArTracking::Reset before the process ends, not by
// the exit handlers, which run in no useful order.
TrackerSession& Session() {
    static TrackerSession* session = new TrackerSession();
    return *session;
}

}  // namespace

// The old tracker is stopped before it is destroyed, and the new one starts only if the session
// was running. References from Tracker() end here.
void ArTracking::Install(std::unique_ptr<ArTracker> tracker) {
    TrackerSession& s = Session();
    const bool wasRunning = s.running;
    s.Stop();
    s.tracker = tracker ? std::move(tracker) : std::make_unique<ScriptedTracker>();
    if (wasRunning) s.Start();
}

ArTracker& ArTracking::Tracker() {
    return *Session().tracker;
}

// The session object itself stays and nextFollower is not reset, so an id from before cannot
// remove a later follower.
void ArTracking::Reset() {
    TrackerSession& s = Session();
    s.Stop();
    FramePasses::Leave(&s);
    s.tracker = std::make_unique<ScriptedTracker>();
    s.targets.clear();
    s.followers.clear();
}

// Two followers of one page get separate ids, so removing one leaves the page followed by the
// other. Start does nothing while running, but restarts a tracker halted by StopTracker.
int ArTracking::Follow(const std::string& target) {
    TrackerSession& s = Session();
    const int id = s.nextFollower++;
    s.followers[id] = target;
    FramePasses::Join(&s);  // idempotent; also after the runtime cleared the passes
    s.Start();
    return id;
}

// Removing the last follower ends the per-frame advance only: the tracker stays started and the
// table keeps its entries. An unknown id removes nothing.
void ArTracking::Unfollow(int id) {
    TrackerSession& s = Session();
    s.followers.erase(id);
    if (s.followers.empty()) FramePasses::Leave(&s);
}

bool ArTracking::IsFollowed(const std::string& target) {
    for (const auto& [id, name] : Session().followers)
        if (name == target) return true;
    return false;
}

void ArTracking::Report(const std::string& target, bool tracked, std::optional<TargetPose> pose) {
    TargetState& state = Session().targets[target];
    state.tracked = tracked;
    // A pose passed with a lost report is dropped, so an untracked target never holds one.
    state.pose = tracked ? pose : std::nullopt;
}

void ArTracking::ReportAllLost() {
    for (auto& [name, state] : Session().targets) state = TargetState{};
}

TargetState ArTracking::State(const std::string& target) {
    const auto& targets = Session().targets;
    // Uses find, since indexing would add an entry for each name asked about.
    const auto it = targets.find(target);
    return it == targets.end() ? TargetState{} : it->second;
}

bool ArTracking::AnyFollowedTracked() {
    for (const auto& [id, name] : Session().followers)
        if (State(name).tracked) return true;
    return false;
}

std::optional<std::string> ArTracking::FeedImage(const ImageView& picture) {
    return Tracker().FeedImage(picture);
}

// Followers keep their ids, and the next Follow starts the tracker again.
void ArTracking::StopTracker() {
    Session().Stop();
}

bool ArTracking::TrackerRunning() {
    return Session().running;
}

// ---------------------------------------------------------------------------------------------
// Hint label

void CameraHintLabel::Refresh() {
    Text* label = GetBehaviour<Text>();
    if (!label) return;
    std::string hint = ArTracking::Tracker().SourceHint();
    // Runs on every update, so the text is assigned only when it differs.
    if (label->text != hint) label->text = std::move(hint);
}

void SearchingLabel::OnUpdate() {
    // Only the Text is disabled, so this behaviour keeps updating and can show it again.
    if (Text* label = GetBehaviour<Text>()) label->SetEnabled(!ArTracking::AnyFollowedTracked());
}

// ---------------------------------------------------------------------------------------------
// Automation: ar found MODEL · ar lost MODEL · ar frame PATH · ar focus supported|unsupported

namespace {

std::optional<std::string> ValidateAr(const std::vector<std::string>& w) {
    // The command word itself is w[0], hence three entries. RunAr relies on these checks and
    // treats whatever is not found, lost or frame as focus.
    if (w.size() != 3)
        return std::string("ar takes two words: found|lost MODEL, frame PATH or focus supported|unsupported");
    if (w[1] == "found" || w[1] == "lost" || w[1] == "frame") return std::nullopt;
    if (w[1] == "focus" && (w[2] == "supported" || w[2] == "unsupported")) return std::nullopt;
    return "ar " + w[1] + ": unknown; use found, lost, frame or focus";
}

std::optional<std::string> RunAr(const std::vector<std::string>& w, AutomationDriver::Context& context) {
    const std::string& what = w[1];
    if (what == "found" || what == "lost") {
        // Report would accept any name, so a mistyped page is caught here.
        if (!ArTracking::IsFollowed(w[2]))
            return "ar " + what + " " + w[2] + ": no image target follows that page";
        // No pose is given, so a found page is tracked with its place unknown.
        ArTracking::Report(w[2], what == "found");
    } else if (what == "frame") {
        std::string error;
        const OwnedImage picture = LoadCameraPicture(w[2], &error);
        if (picture.Empty()) return "ar frame: " + error;
        if (auto failure = ArTracking::FeedImage(picture.View())) return "ar frame " + w[2] + ": " + *failure;
    } else {
        // Only the scripted tracker has a focus answer that can be set.
        auto* scripted = dynamic_cast<ScriptedTracker*>(&ArTracking::Tracker());
        if (!scripted) return std::string("ar focus: the camera tracker's device is a real one");
        scripted->SetFocusSupported(w[2] == "supported");
        return std::nullopt;
    }
    // Lets the scene react to the new state within this command; focus returns earlier and runs no
    // frame.
    context.runFrame();
    return std::nullopt;
}

// The comma expression registers the command during static initialisation and gives the constant
// its value.
[[maybe_unused]] const bool registered = (AutomationDriver::RegisterCommand("ar", ValidateAr, RunAr), true);

}  // namespace

}  // namespace ardeno
