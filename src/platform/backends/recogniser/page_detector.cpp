// Page detection: index matches per page, RANSAC homography, geometry and appearance checks.
#include "platform/backends/recogniser/page_detector.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include <opencv2/calib3d.hpp>

#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {

namespace {

constexpr int kMaxDistance = 64;
constexpr double kRatio = 0.85;
constexpr double kRansacPixels = 5.0;

}  // namespace

std::vector<PageDetection> DetectPages(const PageDatabase& db, const Features& features, cv::Size frameSize,
                                       const AppearanceFrame& appearance, const DetectionThresholds& t) {
    std::vector<PageDetection> found;
    if (features.descriptors.empty() || db.index.Size() == 0) return found;
    std::vector<DescriptorMatch> matches;
    db.index.Match(features.descriptors, kMaxDistance, kRatio, matches);

    std::vector<std::vector<const DescriptorMatch*>> perPage(db.pages.size());
    for (const auto& m : matches) perPage[static_cast<size_t>(db.entryPage[m.target])].push_back(&m);
    // Rivals: every page with a fair share of matches, for the look-alike check below. Candidates:
    // the rivals that could still reach the inliers asked for (fewer matches never can, and a
    // hopeless homography fit is the dearest step of a detection).
    std::vector<int> rivals, candidates;
    for (size_t p = 0; p < perPage.size(); ++p) {
        const int count = static_cast<int>(perPage[p].size());
        if (count >= t.minMatches) rivals.push_back(static_cast<int>(p));
        if (count >= std::max(t.minMatches, t.minInliers)) candidates.push_back(static_cast<int>(p));
    }
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return perPage[static_cast<size_t>(a)].size() > perPage[static_cast<size_t>(b)].size();
    });
    if (static_cast<int>(candidates.size()) > t.maxCandidates)
        candidates.resize(static_cast<size_t>(t.maxCandidates));

    for (int p : candidates) {
        const PageTarget& page = db.pages[static_cast<size_t>(p)];
        std::vector<cv::Point2f> from, to;
        for (const DescriptorMatch* m : perPage[static_cast<size_t>(p)]) {
            from.push_back(page.points[static_cast<size_t>(db.entryPoint[m->target])]);
            to.push_back(features.keypoints[static_cast<size_t>(m->query)].pt);
        }
        std::vector<uint8_t> mask;
        cv::Mat h = cv::findHomography(from, to, cv::RANSAC, kRansacPixels, mask, 2000, 0.995);
        if (h.empty()) continue;
        const int inliers = cv::countNonZero(mask);
        if (inliers < t.minInliers || inliers < t.minInlierShare * static_cast<double>(from.size())) continue;
        PageDetection d;
        d.page = p;
        d.workToFrame = cv::Matx33d(h);
        d.inliers = inliers;
        d.corners = ProjectCorners(d.workToFrame, page.workSize);
        if (!GeometryIsSound(d.corners, frameSize)) continue;
        const RectifiedPage seen = Rectify(appearance, d.workToFrame, page, 0.5);
        d.appearance = Correlation(seen, page);
        if (d.appearance < t.minAppearance) continue;
        // Pages share a layout; the claimed page must look clearly more like the frame than any other
        // that could be mistaken for it: its look-alikes and the pages the frame's points matched.
        auto clearlyBeats = [&](int other) {
            return other == p ||
                   db.pages[static_cast<size_t>(other)].appearance.size() != page.appearance.size() ||
                   Correlation(seen, db.pages[static_cast<size_t>(other)]) + t.minAppearanceMargin <=
                       d.appearance;
        };
        const std::vector<int>& lookAlikes = db.lookAlikes[static_cast<size_t>(p)];
        if (!std::all_of(lookAlikes.begin(), lookAlikes.end(), clearlyBeats) ||
            !std::all_of(rivals.begin(), rivals.end(), clearlyBeats))
            continue;
        found.push_back(d);
    }
    // One page per place: where estimates overlap, the best supported one stays.
    std::sort(found.begin(), found.end(),
              [](const PageDetection& a, const PageDetection& b) { return a.inliers > b.inliers; });
    std::vector<PageDetection> kept;
    for (const PageDetection& d : found) {
        const cv::Point2f centre = (d.corners[0] + d.corners[1] + d.corners[2] + d.corners[3]) * 0.25f;
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const PageDetection& k) {
            return cv::pointPolygonTest(std::vector<cv::Point2f>(k.corners.begin(), k.corners.end()), centre,
                                        false) >= 0;
        });
        if (!overlaps) kept.push_back(d);
    }
    return kept;
}

}  // namespace ardeno::recogniser
