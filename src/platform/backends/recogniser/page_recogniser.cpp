// The page recogniser's public face: holds the page database (here from a trained-pages file; from
// page files in page_recogniser_files.cpp), detects pages in still images and runs the tracker over
// sequences at the working resolution, reporting corners in the frame's own pixels and turning them
// into poses with the camera model.
#include "platform/page_recogniser.h"

#include <algorithm>
#include <optional>

#include "platform/backends/recogniser/page_database.h"
#include "platform/backends/recogniser/page_detector.h"
#include "platform/backends/recogniser/page_pose.h"
#include "platform/backends/recogniser/page_tracker.h"
#include "platform/backends/recogniser/smeared_detection.h"
#include "platform/backends/recogniser/trained_pages.h"
#include "platform/backends/recogniser/working_frame.h"

namespace ardeno {

using namespace recogniser;

// The weights add up to 100, so with coverage and distinctness between 0 and 1 the score runs from
// 0 to 100. Points stop counting at 300 and repeatability at 0.5. For example 150 points, coverage
// 0.5, distinctness 0.8 and repeatability 0.25 give 20 + 15 + 16 + 5 = 56.
double PageQuality::Score() const {
    const double points = std::min(1.0, keptPoints / 300.0);
    const double repeat = std::min(1.0, repeatability / 0.5);
    return 40.0 * points + 30.0 * coverage + 20.0 * distinctness + 10.0 * repeat;
}

// The tracker keeps references to the database and to the extractor beside it, so an Impl must
// stay where it was made, and both must be declared before the tracker to be destroyed after it.
struct PageRecogniser::Impl {
    std::unique_ptr<PageDatabase> db;
    PageRecogniserOptions options;
    GridOrbExtractor extractor;
    std::optional<PageTracker> tracker;
    std::optional<CameraIntrinsics> camera;

    // A camera that was set is used for every frame size; without one, the intrinsics follow from
    // the size passed in, which must be that of the pixels the corners are given in.
    CameraIntrinsics CameraFor(cv::Size size) const {
        return camera
                   ? *camera
                   : CameraIntrinsics::FromFieldOfView(size.width, size.height, options.horizontalFovDegrees);
    }
    // Corners, middle and size must all be in the frame's own pixels; working pixels here would
    // give a wrong distance.
    PagePose Pose(const Quad& corners, cv::Point2f middle, cv::Size size) const {
        return PoseFromCorners(corners, middle, CameraFor(size), options.pageWidthMm, options.pageHeightMm);
    }
};

PageRecogniser::PageRecogniser(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PageRecogniser::~PageRecogniser() = default;

// The database must not be null. It moves into its final place before the tracker is built,
// because the tracker binds to the members of impl and not to the arguments.
std::unique_ptr<PageRecogniser> PageRecogniser::Wrap(std::unique_ptr<PageDatabase> db,
                                                     const PageRecogniserOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->db = std::move(db);
    impl->options = options;
    impl->tracker.emplace(*impl->db, impl->extractor);
    return std::unique_ptr<PageRecogniser>(new PageRecogniser(std::move(impl)));
}

PageRecogniserLoad PageRecogniser::FromTrainedPages(const std::filesystem::path& file,
                                                    const PageRecogniserOptions& options) {
    PageRecogniserLoad load;
    TrainedPagesRead read = ReadTrainedPages(file);
    // On a failed read the recogniser stays null and the error tells why.
    if (!read.error.empty()) {
        load.error = read.error;
        return load;
    }
    load.recogniser = Wrap(IndexPages(std::move(read.pages), 1), options);
    return load;
}

bool PageRecogniser::WriteTrainedPages(const std::filesystem::path& file) const {
    return recogniser::WriteTrainedPages(file, impl_->db->pages);
}

int PageRecogniser::PageCount() const {
    return static_cast<int>(impl_->db->pages.size());
}

// The result is a reference, so an id out of range needs a string that outlives the call; hence
// the static one.
const std::string& PageRecogniser::PageName(int pageId) const {
    static const std::string none;
    if (pageId < 0 || pageId >= PageCount()) return none;
    return impl_->db->pages[static_cast<size_t>(pageId)].name;
}

PageQuality PageRecogniser::Quality(int pageId) const {
    if (pageId < 0 || pageId >= PageCount()) return {};
    return impl_->db->pages[static_cast<size_t>(pageId)].quality;
}

// Each costlier search runs only if those before it found nothing. The tracker is not touched, so
// a call between two Track calls does not disturb the sequence.
std::vector<PageSighting> PageRecogniser::Detect(const ImageView& frame) {
    std::vector<PageSighting> out;
    const WorkingFrame work = MakeWorkingFrame(frame);
    const cv::Mat& grey = work.grey;
    if (grey.empty()) return out;
    std::vector<PageDetection> found =
        DetectPages(*impl_->db, impl_->extractor.Extract(grey), grey.size(), MakeAppearanceFrame(grey));
    if (found.empty()) found = DetectReduced(*impl_->db, impl_->extractor, grey);
    // Before the squeezed searches: one smeared search costs less than the four, and a shaken
    // frame is the commoner case; a steep page the smeared looks miss is still found squeezed.
    if (found.empty()) found = DetectSmeared(*impl_->db, impl_->extractor, grey);
    // The loop ends at the first direction that finds a page.
    for (int k = 0; k < kSqueezeDirections && found.empty(); ++k)
        found = DetectSqueezed(*impl_->db, impl_->extractor, grey, k);
    for (const PageDetection& d : found) {
        PageSighting s;
        s.pageId = d.page;
        s.name = PageName(d.page);
        const Quad corners = work.ToFrame(d.corners);
        // The middle is worked out in working pixels, where the detection's corners and curl
        // belong, and only then mapped to the frame.
        const cv::Point2f middle = work.ToFrame(
            SeenMiddle(d.corners, impl_->db->pages[static_cast<size_t>(d.page)].workSize, d.curl));
        for (size_t i = 0; i < 4; ++i) s.corners[i] = Point2{corners[i].x, corners[i].y};
        s.centre = Point2{middle.x, middle.y};
        s.pose = impl_->Pose(corners, middle, work.frameSize);
        s.appearance = d.appearance;
        s.support = d.inliers;
        out.push_back(std::move(s));
    }
    return out;
}

// An empty image returns before the tracker steps, so it does not count as a missed frame for the
// followed pages.
TrackedFrame PageRecogniser::Track(const ImageView& frame, double timeSeconds) {
    const WorkingFrame work = MakeWorkingFrame(frame);
    if (work.grey.empty()) return {};
    // The tracker calls this with working pixels, so the mapping to the frame happens inside,
    // before the camera model is applied.
    TrackedFrame out = impl_->tracker->Step(work.grey, timeSeconds, [&](const Quad& q, cv::Point2f middle) {
        return impl_->Pose(work.ToFrame(q), work.ToFrame(middle), work.frameSize);
    });
    auto toFrame = [&](Point2& c) {
        const cv::Point2f p = work.ToFrame(cv::Point2f(c.x, c.y));
        c = Point2{p.x, p.y};
    };
    // The poses are already based on frame pixels; only the corners and the centre still need
    // mapping.
    for (PageSighting& s : out.pages) {
        for (Point2& c : s.corners) toFrame(c);
        toFrame(s.centre);
    }
    return out;
}

// The camera set by SetCameraIntrinsics stays in force.
void PageRecogniser::Reset() {
    impl_->tracker->Reset();
}

void PageRecogniser::SetCameraIntrinsics(const CameraIntrinsics& intrinsics) {
    impl_->camera = intrinsics;
}

}  // namespace ardeno
