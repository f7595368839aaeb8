// Page tracking: optical flow between anchors, guided re-anchoring in the page's region, full
// detection on a slower beat, hysteresis, smoothing.
#include "platform/backends/recogniser/page_tracker.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {

namespace {

// Window and levels serve both the building of the pyramid and the flow call; a pyramid built for
// a smaller window than the flow uses would not do.
const cv::Size kFlowWindow(21, 21);
constexpr int kFlowLevels = 3;
constexpr double kFlowRansacPixels = 3.0;
constexpr int kMinFollowInliers = 10;
// Kept both from the frame's border and from the page's outline, so that seeded points have page
// around them.
constexpr float kSeedMargin = 6.0f;
constexpr int kRegionMargin = 24;  // pixels around a page's projected corners for re-anchoring
constexpr int kMinRegionFeatures = 300;
constexpr double kReanchorRansacPixels = 5.0;
constexpr double kReanchorInside = 0.5;  // share of the page in view for the appearance check

// Looser than detection: a found page keeps being found at the edge of recognition.
DetectionThresholds ReanchorThresholds() {
    // Only the appearance limit is lowered; the inlier limits stay those of detection.
    DetectionThresholds t;
    t.minAppearance = 0.4;
    return t;
}

}  // namespace

// Database and extractor are held by reference and must outlive the tracker; the settings are
// copied.
PageTracker::PageTracker(const PageDatabase& db, const GridOrbExtractor& extractor,
                         const TrackerSettings& settings)
    : db_(db), extractor_(extractor), settings_(settings) {}

// Drops the tracks without Lost events. The emptied frame size makes the next frame count as the
// first, so nothing is rescaled.
void PageTracker::Reset() {
    tracks_.clear();
    previousPyramid_.clear();
    frameSize_ = {};
    sinceSeek_ = 0;
    squeezeTurn_ = 0;
}

// Chooses the points that flow will follow and stores each one's place on the page. The track's
// homography must already be that of this frame, since both the outline and the page positions
// come from it, and the features must be in whole-frame pixels.
void PageTracker::Seed(Track& track, const Features& features, cv::Size frameSize) {
    const PageTarget& page = db_.pages[static_cast<size_t>(track.page)];
    const Quad q = ProjectCorners(track.workToFrame, page.workSize);
    const std::vector<cv::Point2f> quad(q.begin(), q.end());
    constexpr int kCell = 20;
    // The extra column takes the remainder of the division: a width of 650 gives 33 columns, and x
    // = 644 falls in column 32, the last.
    const int cols = frameSize.width / kCell + 1;
    std::vector<uint8_t> used(static_cast<size_t>(cols * (frameSize.height / kCell + 1)), 0);
    track.framePoints.clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (const cv::KeyPoint& kp : features.keypoints) {
            if (static_cast<int>(track.framePoints.size()) >= settings_.maxTrackPoints) break;
            // Keypoints of the higher octaves come from shrunken images and are placed more
            // coarsely in the frame, so they are left out.
            if (kp.octave > 2 || kp.pt.x < kSeedMargin || kp.pt.y < kSeedMargin ||
                kp.pt.x > frameSize.width - kSeedMargin || kp.pt.y > frameSize.height - kSeedMargin)
                continue;
            uint8_t& cell = used[static_cast<size_t>(static_cast<int>(kp.pt.y) / kCell * cols +
                                                     static_cast<int>(kp.pt.x) / kCell)];
            if (cell > pass) continue;
            // The signed distance is positive inside the outline, so this keeps points at least 6
            // pixels within the page.
            if (cv::pointPolygonTest(quad, kp.pt, true) < kSeedMargin) continue;
            ++cell;
            track.framePoints.push_back(kp.pt);
        }
    }
    // Page positions are the frame points taken back through the inverse homography, so the two
    // lists match index by index; Follow relies on that.
    track.pagePoints.clear();
    if (!track.framePoints.empty())
        cv::perspectiveTransform(track.framePoints, track.pagePoints, track.workToFrame.inv());
}

// Moves the points by optical flow and fits the page's homography to where they landed. The track
// is written only after the last check, so a false return leaves its estimate as it was.
bool PageTracker::Follow(Track& track, const std::vector<cv::Mat>& pyramid, const AppearanceFrame& appearance,
                         cv::Size frameSize) {
    if (previousPyramid_.empty() || static_cast<int>(track.framePoints.size()) < kMinFollowInliers)
        return false;
    std::vector<cv::Point2f> next;
    std::vector<uint8_t> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(previousPyramid_, pyramid, track.framePoints, next, status, error, kFlowWindow,
                             kFlowLevels,
                             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03));
    std::vector<cv::Point2f> from, to;
    const cv::Rect2f inside(0, 0, static_cast<float>(frameSize.width), static_cast<float>(frameSize.height));
    for (size_t i = 0; i < next.size(); ++i) {
        // Drops points the flow lost or carried out of the frame, in both lists at once to keep
        // the pairs together.
        if (!status[i] || !inside.contains(next[i])) continue;
        from.push_back(track.pagePoints[i]);
        to.push_back(next[i]);
    }
    if (static_cast<int>(from.size()) < kMinFollowInliers) return false;
    std::vector<uint8_t> mask;
    // Fitted from the stored page positions straight to this frame, not by multiplying one frame's
    // motion onto the last homography.
    cv::Mat h = cv::findHomography(from, to, cv::RANSAC, kFlowRansacPixels, mask, 500, 0.99);
    if (h.empty()) return false;
    const int inliers = cv::countNonZero(mask);
    // At least ten inliers and at least half of the pairs: of 40 pairs, 20 inliers pass and 19
    // fail.
    if (inliers < kMinFollowInliers || inliers * 2 < static_cast<int>(from.size())) return false;
    const cv::Matx33d workToFrame(h);
    const PageTarget& page = db_.pages[static_cast<size_t>(track.page)];
    if (!GeometryIsSound(ProjectCorners(workToFrame, page.workSize), frameSize)) return false;
    const double look = AppearanceScore(appearance, workToFrame, page, 0.3);
    if (look < settings_.holdAppearance) return false;
    track.workToFrame = workToFrame;
    track.appearance = look;
    track.support = inliers;
    track.pagePoints.clear();
    track.framePoints.clear();
    // Only inliers go on to the next frame, so the set can only shrink between anchors; once it
    // falls below minTrackPoints, Advance makes a re-anchor due.
    for (size_t i = 0; i < from.size(); ++i) {
        if (!mask[i]) continue;
        track.pagePoints.push_back(from[i]);
        track.framePoints.push_back(to[i]);
    }
    return true;
}

// Finds the page afresh from features of its region, without using earlier flow. A false return
// leaves the track untouched, so Advance can still try Follow after it.
bool PageTracker::Reanchor(Track& track, const cv::Mat& grey, const AppearanceFrame& appearance) {
    const PageTarget& page = db_.pages[static_cast<size_t>(track.page)];
    if (page.points.empty()) return false;
    const Quad q = ProjectCorners(track.workToFrame, page.workSize);
    const cv::Rect frameRect(0, 0, grey.cols, grey.rows);
    // Adding the size widens the box and subtracting the point moves it back by the margin: a box
    // at (100, 80) of 200 by 300 becomes one at (76, 56) of 248 by 348, then is cut to the frame.
    const cv::Rect region =
        (cv::boundingRect(std::vector<cv::Point2f>(q.begin(), q.end())) +
         cv::Size(2 * kRegionMargin, 2 * kRegionMargin) - cv::Point(kRegionMargin, kRegionMargin)) &
        frameRect;
    // Also stops a page whose estimate lies outside the frame, where the region is empty.
    if (region.width < 64 || region.height < 64) return false;
    const double areaShare = static_cast<double>(region.area()) / frameRect.area();
    // Features in proportion to the region's area, but not below the minimum: with maxFeatures at
    // 2000, a quarter of the frame gets 500 and a tenth gets 300 instead of 200.
    const int budget =
        std::max(kMinRegionFeatures, static_cast<int>(extractor_.Settings().maxFeatures * areaShare));
    Features features = extractor_.Extract(grey(region), budget);
    if (features.keypoints.empty()) return false;
    // The extractor saw only the cut-out, so its positions are moved back to frame pixels; the
    // homography and Seed both need them there.
    for (cv::KeyPoint& kp : features.keypoints) kp.pt += cv::Point2f(region.tl());

    // Matched against this page's points alone, as detection does: the estimate does not depend on
    // where the track thought the page was, so a still page stays still.
    std::vector<cv::Point2f> from, to;
    MatchPage(page, features, from, to);
    const DetectionThresholds t = ReanchorThresholds();
    if (static_cast<int>(from.size()) < t.minInliers) return false;
    std::vector<uint8_t> mask;
    cv::Mat h = cv::findHomography(from, to, cv::USAC_FAST, kReanchorRansacPixels, mask, 1000, 0.995);
    if (h.empty()) return false;
    const int inliers = cv::countNonZero(mask);
    // The count guards against chance fits among few matches, the share against a small agreeing
    // group among many.
    if (inliers < t.minInliers || inliers < t.minInlierShare * static_cast<double>(from.size())) return false;
    const cv::Matx33d workToFrame(h);
    if (!GeometryIsSound(ProjectCorners(workToFrame, page.workSize), grey.size())) return false;
    const double look = AppearanceScore(appearance, workToFrame, page, kReanchorInside);
    if (look < t.minAppearance) return false;
    track.workToFrame = workToFrame;
    track.support = inliers;
    track.appearance = look;
    // Reuses the features just extracted, and must come after the new homography is stored because
    // Seed reads it.
    Seed(track, features, grey.size());
    return true;
}

// The scale goes on the left of the homography because it acts on the frame's side; page points
// stay as they are. From 640 by 480 to 320 by 240, a frame point at (100, 60) moves to (50, 30).
void PageTracker::Rescale(cv::Size size) {
    if (!frameSize_.empty()) {
        const double sx = static_cast<double>(size.width) / frameSize_.width;
        const double sy = static_cast<double>(size.height) / frameSize_.height;
        const cv::Matx33d scale(sx, 0, 0, 0, sy, 0, 0, 0, 1);
        for (Track& t : tracks_) {
            t.workToFrame = scale * t.workToFrame;
            auto scaled = [&](cv::Point2f p) {
                return cv::Point2f(static_cast<float>(p.x * sx), static_cast<float>(p.y * sy));
            };
            for (cv::Point2f& p : t.framePoints) p = scaled(p);
            // A page missed in this frame is not smoothed again but is still reported, so its last
            // corners must already be in the new size.
            for (cv::Point2f& p : t.smoothed) p = scaled(p);
            for (OneEuroFilter& f : t.filters) f.Reset();
        }
    }
    frameSize_ = size;
    // Flow cannot compare pyramids of different sizes. With none stored, Follow returns false and
    // Advance falls back on re-anchoring for this frame.
    previousPyramid_.clear();
}

// One frame's work in a fixed order: carry over a size change, detect if needed, re-anchor or
// follow the remaining tracks, drop lost ones and smooth the rest, and last keep the pyramid for
// the next frame.
std::vector<PageEvent> PageTracker::Advance(const cv::Mat& grey, double timeSeconds) {
    std::vector<PageEvent> events;
    if (grey.size() != frameSize_) Rescale(grey.size());
    std::vector<cv::Mat> pyramid;
    cv::buildOpticalFlowPyramid(grey, pyramid, kFlowWindow, kFlowLevels);
    const AppearanceFrame appearance = MakeAppearanceFrame(grey);
    const cv::Size size = grey.size();

    // A full detection finds new pages and recovers missed ones; it is the dearest step of a frame,
    // so while every page is followed it runs only on its slow beat.
    bool detect = tracks_.empty() || ++sinceSeek_ >= settings_.seekEveryFrames;
    for (const Track& t : tracks_) detect = detect || t.missed > 0;
    // Runs parallel to the tracks by index, so a track added below must add its entry here too.
    std::vector<uint8_t> anchored(tracks_.size(), 0);
    if (detect) {
        sinceSeek_ = 0;
        const Features features = extractor_.Extract(grey);
        const DetectionThresholds strict;
        // Followed pages are re-anchored in their own region: one source of estimates keeps a still
        // page still, and the detection spends nothing on them.
        std::vector<int> followed;
        for (const Track& t : tracks_)
            if (t.missed == 0) followed.push_back(t.page);
        // Searched with the looser limits so that a missed page can come back; a page without a
        // track must still pass the strict one below.
        std::vector<PageDetection> detections =
            DetectPages(db_, features, size, appearance, ReanchorThresholds(), followed);
        // While no page is followed, every other frame also tries the frame squeezed along the next
        // direction in turn: a page held steeply from the start is found within a few frames, and
        // a camera looking at no page pays for one squeezed search in two frames.
        if (detections.empty() && tracks_.empty()) {
            // Turn 0 tries direction 0, turn 1 none, turn 2 direction 1, and so on.
            if (squeezeTurn_ % 2 == 0)
                detections = DetectSqueezed(db_, extractor_, grey, squeezeTurn_ / 2, ReanchorThresholds());
            squeezeTurn_ = (squeezeTurn_ + 1) % (2 * kSqueezeDirections);
        }
        for (const PageDetection& d : detections) {
            auto it = std::find_if(tracks_.begin(), tracks_.end(),
                                   [&](const Track& t) { return t.page == d.page; });
            if (it == tracks_.end()) {
                // Hysteresis: a page already tracked is taken back at the looser appearance limit,
                // a new one only at detection's own.
                if (d.appearance < strict.minAppearance) continue;
                tracks_.emplace_back();
                anchored.push_back(0);
                it = tracks_.end() - 1;
                it->page = d.page;
                events.push_back({PageEventKind::Found, d.page, db_.pages[static_cast<size_t>(d.page)].name});
            }
            it->workToFrame = d.workToFrame;
            it->curl = d.curl;
            it->missed = 0;
            it->sinceAnchor = 0;
            it->support = d.inliers;
            it->appearance = d.appearance;
            Seed(*it, features, size);
            anchored[static_cast<size_t>(it - tracks_.begin())] = 1;
        }
    }
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // The detection has already placed and seeded this track in the current frame.
        if (anchored[i]) continue;
        Track& t = tracks_[i];
        // With the default of 6, an anchored page is followed for six frames and is due on the
        // seventh. If that re-anchor fails but flow holds, the count keeps rising and it is tried
        // again in the next frame.
        const bool due = t.sinceAnchor >= settings_.anchorEveryFrames ||
                         static_cast<int>(t.framePoints.size()) < settings_.minTrackPoints;
        // A due re-anchor takes the place of following (the region's margin covers a frame's
        // motion); flow is the fallback, and a failed follow gets one re-anchor attempt.
        bool anchoredNow = due && Reanchor(t, grey, appearance);
        const bool followed = anchoredNow || Follow(t, pyramid, appearance, size);
        if (!anchoredNow && !followed && !due) anchoredNow = Reanchor(t, grey, appearance);
        if (anchoredNow) {
            t.missed = 0;
            t.sinceAnchor = 0;
            continue;
        }
        t.missed = followed ? 0 : t.missed + 1;
        ++t.sinceAnchor;
    }
    // By default the third missed frame in a row ends a track. Until then it stays in the list
    // with its last smoothed corners, and Step goes on reporting it.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->missed >= settings_.lostAfterMissedFrames) {
            events.push_back({PageEventKind::Lost, it->page, db_.pages[static_cast<size_t>(it->page)].name});
            it = tracks_.erase(it);
            continue;
        }
        if (it->missed == 0) {
            const Quad raw =
                ProjectCorners(it->workToFrame, db_.pages[static_cast<size_t>(it->page)].workSize);
            // Each corner has two filters, x before y: corner 3 uses filters 6 and 7.
            for (size_t c = 0; c < 4; ++c) {
                it->smoothed[c].x = static_cast<float>(it->filters[2 * c].Filter(raw[c].x, timeSeconds));
                it->smoothed[c].y = static_cast<float>(it->filters[2 * c + 1].Filter(raw[c].y, timeSeconds));
            }
        }
        ++it;
    }
    // Last, because Follow above still needs the pyramid of the preceding frame.
    previousPyramid_ = std::move(pyramid);
    return events;
}

}  // namespace ardeno::recogniser
