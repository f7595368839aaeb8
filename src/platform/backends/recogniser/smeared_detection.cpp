// The smeared search: the frame reduced to at most kSearchWidth pixels wide, its features matched
// against every direction's looks, the best supported page kept per place.
#include "platform/backends/recogniser/smeared_detection.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {

namespace {

constexpr int kSearchWidth = 640;
constexpr double kMostShared = 0.2;  // of the smaller page's area, for two pages side by side

}  // namespace

std::vector<PageDetection> DetectSmeared(const PageDatabase& db, const GridOrbExtractor& extractor,
                                         const cv::Mat& grey, const DetectionThresholds& thresholds) {
    if (db.smeared.empty() || grey.cols < 64 || grey.rows < 64) return {};
    cv::Mat small = grey;
    if (grey.cols > kSearchWidth)
        cv::resize(grey, small, cv::Size(kSearchWidth, std::max(1, grey.rows * kSearchWidth / grey.cols)), 0,
                   0, cv::INTER_AREA);
    const Features features = extractor.Extract(small);
    const AppearanceFrame appearance = MakeAppearanceFrame(small);
    std::vector<PageDetection> found;
    for (const auto& looks : db.smeared) {
        std::vector<PageDetection> more = DetectPages(*looks, features, small.size(), appearance, thresholds);
        found.insert(found.end(), more.begin(), more.end());
    }
    // One page per place and one place per page: where the directions' estimates name the same
    // page or cover each other (pages lie side by side, not over each other), the best supported
    // one stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const PageDetection& a, const PageDetection& b) { return a.inliers > b.inliers; });
    std::vector<PageDetection> kept;
    const double sx = static_cast<double>(grey.cols) / small.cols,
                 sy = static_cast<double>(grey.rows) / small.rows;
    const cv::Matx33d up(sx, 0, 0.5 * sx - 0.5, 0, sy, 0.5 * sy - 0.5, 0, 0, 1);
    for (PageDetection& d : found) {
        const std::vector<cv::Point2f> quad(d.corners.begin(), d.corners.end());
        const double area = cv::contourArea(quad);
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const PageDetection& k) {
            const std::vector<cv::Point2f> other(k.corners.begin(), k.corners.end());
            std::vector<cv::Point2f> common;
            const double shared = cv::intersectConvexConvex(quad, other, common);
            return k.page == d.page || shared > kMostShared * std::min(area, cv::contourArea(other));
        });
        if (!taken) kept.push_back(d);
    }
    for (PageDetection& d : kept) {
        d.workToFrame = up * d.workToFrame;
        d.corners = ProjectCorners(d.workToFrame, db.pages[static_cast<size_t>(d.page)].workSize);
    }
    return kept;
}

}  // namespace ardeno::recogniser
