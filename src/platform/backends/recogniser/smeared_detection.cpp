// The smeared search: the frame reduced to at most kSearchWidth pixels wide, the smear directions
// tried in the order of their first matches until one finds a page, the best supported page kept
// per place.
#include "platform/backends/recogniser/smeared_detection.h"

#include <algorithm>
#include <utility>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

namespace {

constexpr int kSearchWidth = 640;
// The detector's first-match test (nearest indexed point within this distance, ratio to the second).
constexpr int kMaxDistance = 64;
constexpr double kRatio = 0.85;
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
    // The directions by their best page's first matches, most first: the smear's own direction
    // gives its page the most, and the search stops at the first direction that finds a page.
    std::vector<std::pair<int, size_t>> order;
    std::vector<DescriptorMatch> matches;
    for (size_t d = 0; d < db.smeared.size(); ++d) {
        const PageDatabase& looks = *db.smeared[d];
        looks.index.Match(features.descriptors, kMaxDistance, kRatio, matches);
        std::vector<int> votes(looks.pages.size(), 0);
        for (const DescriptorMatch& m : matches) ++votes[static_cast<size_t>(looks.entryPage[m.target])];
        order.emplace_back(votes.empty() ? 0 : *std::max_element(votes.begin(), votes.end()), d);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PageDetection> found;
    for (const auto& [votes, d] : order) {
        found = DetectPages(*db.smeared[d], features, small.size(), appearance, thresholds);
        if (!found.empty()) break;
    }
    // Pages lie side by side, not over each other: of two estimates that cover each other by more
    // than a corner, the best supported one stays (a look-alike smear can put a second page half
    // over the first).
    std::stable_sort(found.begin(), found.end(),
                     [](const PageDetection& a, const PageDetection& b) { return a.inliers > b.inliers; });
    std::vector<PageDetection> kept;
    for (PageDetection& d : found) {
        const std::vector<cv::Point2f> quad(d.corners.begin(), d.corners.end());
        const double area = cv::contourArea(quad);
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const PageDetection& k) {
            const std::vector<cv::Point2f> other(k.corners.begin(), k.corners.end());
            std::vector<cv::Point2f> common;
            const double shared = cv::intersectConvexConvex(quad, other, common);
            return shared > kMostShared * std::min(area, cv::contourArea(other));
        });
        if (!taken) kept.push_back(d);
    }
    ScaleDetections(kept, db, small.size(), grey.size());
    return kept;
}

}  // namespace ardeno::recogniser
