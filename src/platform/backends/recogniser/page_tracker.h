// Following found pages from frame to frame: pyramidal optical flow of points on the page, a
// homography from their page positions, checks of geometry and appearance; re-anchoring on a
// regular beat (features of the page's region matched against that page's trained points near
// where they are expected, so the page never drifts), a full detection on a slower beat and
// whenever a page was missed (finding new pages), found/lost hysteresis and one-euro smoothing of
// the corners. Owned by the recogniser; one instance per sequence of frames.
#pragma once

#include <vector>

#include "platform/backends/recogniser/one_euro_filter.h"
#include "platform/backends/recogniser/page_detector.h"
#include "platform/page_recogniser.h"

namespace ardeno::recogniser {

struct TrackerSettings {
    int anchorEveryFrames = 6;  // re-anchor a followed page at least this often
    int seekEveryFrames = 30;   // full detection at least this often while pages are followed
    int minTrackPoints = 30;    // fewer followed points: detect in the next frame
    int lostAfterMissedFrames = 3;
    double holdAppearance = 0.3;  // looser than detection's: found pages stay found at the edge
    int maxTrackPoints = 160;
};

class PageTracker {
public:
    PageTracker(const PageDatabase& db, const GridOrbExtractor& extractor,
                const TrackerSettings& settings = {});

    // poseOf turns smoothed corners and the page's seen middle into a pose.
    template <typename PoseOf>
    TrackedFrame Step(const cv::Mat& grey, double timeSeconds, PoseOf poseOf);
    void Reset();

private:
    struct Track {
        int page = -1;
        cv::Matx33d workToFrame;
        std::vector<cv::Point2f> pagePoints, framePoints;
        int missed = 0;
        int sinceAnchor = 0;
        int support = 0;
        double appearance = 0;
        PageCurl curl;  // as the last detection measured it; following and re-anchoring fit flat
        OneEuroFilter filters[8];
        Quad smoothed{};
    };
    void Seed(Track& track, const Features& features, cv::Size frameSize);
    bool Follow(Track& track, const std::vector<cv::Mat>& pyramid, const AppearanceFrame& appearance,
                cv::Size frameSize);
    // Matches features of the region around the page's estimate against that page's points.
    bool Reanchor(Track& track, const cv::Mat& grey, const AppearanceFrame& appearance);
    std::vector<PageEvent> Advance(const cv::Mat& grey, double timeSeconds);
    // The frames changed size (a camera switched resolution, a folder holds frames of several
    // sizes): the followed pages' estimates are carried over to the new size, their smoothing
    // starts again, and optical flow waits for a second frame of that size.
    void Rescale(cv::Size size);

    const PageDatabase& db_;
    const GridOrbExtractor& extractor_;
    TrackerSettings settings_;
    std::vector<Track> tracks_;
    std::vector<cv::Mat> previousPyramid_;
    cv::Size frameSize_;  // of the frames seen last
    int sinceSeek_ = 0;
    int squeezeTurn_ = 0;  // frames searched without a page, modulo two per squeeze direction
};

template <typename PoseOf>
TrackedFrame PageTracker::Step(const cv::Mat& grey, double timeSeconds, PoseOf poseOf) {
    TrackedFrame out;
    out.events = Advance(grey, timeSeconds);
    for (const Track& t : tracks_) {
        PageSighting s;
        s.pageId = t.page;
        s.name = db_.pages[static_cast<size_t>(t.page)].name;
        for (size_t i = 0; i < 4; ++i) s.corners[i] = Point2{t.smoothed[i].x, t.smoothed[i].y};
        const cv::Point2f middle =
            SeenMiddle(t.smoothed, db_.pages[static_cast<size_t>(t.page)].workSize, t.curl);
        s.centre = Point2{middle.x, middle.y};
        s.pose = poseOf(t.smoothed, middle);
        s.appearance = t.appearance;
        s.support = t.support;
        out.pages.push_back(std::move(s));
    }
    return out;
}

}  // namespace ardeno::recogniser
