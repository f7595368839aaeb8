// Page detection: index matches per page, RANSAC homography, geometry and appearance checks.
#include "platform/backends/recogniser/page_detector.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include <opencv2/calib3d.hpp>

#include "platform/backends/recogniser/hamming.h"
#include "platform/backends/recogniser/page_curl.h"
#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {

namespace {

constexpr int kMaxDistance = 64;
constexpr double kRatio = 0.85;
constexpr double kRansacPixels = 5.0;
constexpr float kRefitPixels = 2.0f;
constexpr double kTryCurlBelow = 0.85;
constexpr int kSeedInliers = 8;  // a first estimate worth refining with guided matches
constexpr float kGuidedRadius = 6.0f;
constexpr int kGuidedDistance = 80;
constexpr double kGuidedRansacPixels = 3.0;
constexpr double kTryUncoveredBelow = 0.6;  // a look below this may be a page partly covered
constexpr double kLeastUncovered = 0.15;    // of the page's detail, in view and not covered, to judge by
// The least look of the part not covered: judged by less of the page, a page must look clearly
// like it (a half page under a hand looks 0.7 to 0.97 like its own; a smeared page placed far off,
// whose smooth parts passed for a cover, about 0.5).
constexpr double kLeastUncoveredLook = 0.65;

// The fit again by least squares over the matches it places within kRefitPixels: the RANSAC
// threshold is loose enough to keep blurred points, which would pull the estimate off.
cv::Mat Refit(const cv::Mat& h, const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to) {
    std::vector<cv::Point2f> projected, closeFrom, closeTo;
    cv::perspectiveTransform(from, projected, h);
    for (size_t i = 0; i < from.size(); ++i) {
        const cv::Point2f e = projected[i] - to[i];
        if (e.dot(e) > kRefitPixels * kRefitPixels) continue;
        closeFrom.push_back(from[i]);
        closeTo.push_back(to[i]);
    }
    if (closeFrom.size() < 12) return h;
    cv::Mat refit = cv::findHomography(closeFrom, closeTo, 0);
    return refit.empty() ? h : refit;
}

// Coarse to fine: every point of the page is carried to the frame by the estimate and matched with
// the closest-looking frame feature near where it lands, and the homography is fitted again to
// those matches. A steep or small page gives a rough first estimate from few matches; the guided
// matches are many more and hold it in place. The estimate and the matches are replaced when the
// guided fit places more matches; returns its support (0 when it does not).
int GuidedRefit(const PageTarget& page, const Features& features, cv::Mat& h, std::vector<cv::Point2f>& from,
                std::vector<cv::Point2f>& to) {
    if (page.points.empty() || features.keypoints.empty()) return 0;
    std::vector<cv::Point2f> projected;
    cv::perspectiveTransform(page.points, projected, h);
    std::vector<int> byX(features.keypoints.size());
    for (size_t i = 0; i < byX.size(); ++i) byX[i] = static_cast<int>(i);
    // Stable: features at the same x keep their order, so that the first of equally close-looking
    // ones wins with every standard library.
    std::stable_sort(byX.begin(), byX.end(), [&](int a, int b) {
        return features.keypoints[static_cast<size_t>(a)].pt.x <
               features.keypoints[static_cast<size_t>(b)].pt.x;
    });
    std::vector<cv::Point2f> guidedFrom, guidedTo;
    for (size_t k = 0; k < projected.size(); ++k) {
        const cv::Point2f at = projected[k];
        auto it = std::lower_bound(byX.begin(), byX.end(), at.x - kGuidedRadius, [&](int i, float x) {
            return features.keypoints[static_cast<size_t>(i)].pt.x < x;
        });
        int best = kGuidedDistance + 1, bestIndex = -1;
        for (; it != byX.end(); ++it) {
            const cv::Point2f q = features.keypoints[static_cast<size_t>(*it)].pt;
            if (q.x > at.x + kGuidedRadius) break;
            const cv::Point2f e = q - at;
            if (e.dot(e) > kGuidedRadius * kGuidedRadius) continue;
            const int distance = HammingDistance(page.descriptors.ptr<uint8_t>(static_cast<int>(k)),
                                                 features.descriptors.ptr<uint8_t>(*it));
            if (distance < best) best = distance, bestIndex = *it;
        }
        if (bestIndex < 0) continue;
        guidedFrom.push_back(page.points[k]);
        guidedTo.push_back(features.keypoints[static_cast<size_t>(bestIndex)].pt);
    }
    if (guidedFrom.size() < 12) return 0;
    std::vector<uint8_t> mask;
    cv::Mat guided =
        cv::findHomography(guidedFrom, guidedTo, cv::USAC_FAST, kGuidedRansacPixels, mask, 1000, 0.995);
    if (guided.empty()) return 0;
    const int support = cv::countNonZero(mask);
    int before = 0;
    {
        std::vector<cv::Point2f> seen;
        cv::perspectiveTransform(from, seen, h);
        for (size_t i = 0; i < seen.size(); ++i) {
            const cv::Point2f e = seen[i] - to[i];
            before += e.dot(e) <= kGuidedRansacPixels * kGuidedRansacPixels;
        }
    }
    if (support <= before) return 0;
    h = Refit(guided, guidedFrom, guidedTo);
    from = std::move(guidedFrom);
    to = std::move(guidedTo);
    return support;
}

// Detection in the frame squeezed to `squeeze` of its size along the direction `angle`, the
// corners given back in the frame's pixels.
std::vector<PageDetection> DetectSqueezedAlong(const PageDatabase& db, const GridOrbExtractor& extractor,
                                               const cv::Mat& grey, double angle, double squeeze,
                                               const DetectionThresholds& thresholds) {
    const double c = std::cos(angle), s = std::sin(angle), k = squeeze - 1;
    const cv::Matx22d a(1 + k * c * c, k * c * s, k * c * s, 1 + k * s * s);
    const float w = static_cast<float>(grey.cols), h = static_cast<float>(grey.rows);
    cv::Point2d low(1e12, 1e12), high(-1e12, -1e12);
    for (const cv::Point2f p : {cv::Point2f(0, 0), cv::Point2f(w, 0), cv::Point2f(w, h), cv::Point2f(0, h)}) {
        const cv::Vec2d q = a * cv::Vec2d(p.x, p.y);
        low = {std::min(low.x, q[0]), std::min(low.y, q[1])};
        high = {std::max(high.x, q[0]), std::max(high.y, q[1])};
    }
    const cv::Matx33d squeezing(a(0, 0), a(0, 1), -low.x, a(1, 0), a(1, 1), -low.y, 0, 0, 1);
    const cv::Size size(static_cast<int>(std::ceil(high.x - low.x)),
                        static_cast<int>(std::ceil(high.y - low.y)));
    cv::Mat squeezed;
    cv::warpAffine(grey, squeezed, cv::Matx23d(squeezing.val), size, cv::INTER_AREA, cv::BORDER_CONSTANT);
    std::vector<PageDetection> found = DetectPages(db, extractor.Extract(squeezed), squeezed.size(),
                                                   MakeAppearanceFrame(squeezed), thresholds);
    const cv::Matx33d back = squeezing.inv();
    for (PageDetection& d : found) {
        d.workToFrame = back * d.workToFrame;
        d.corners = ProjectCorners(d.workToFrame, db.pages[static_cast<size_t>(d.page)].workSize);
    }
    return found;
}

}  // namespace

void MatchPage(const PageTarget& page, const Features& features, std::vector<cv::Point2f>& pagePoints,
               std::vector<cv::Point2f>& framePoints) {
    pagePoints.clear();
    framePoints.clear();
    if (page.descriptors.empty() || features.descriptors.empty()) return;
    LshIndex index;
    index.Build(page.descriptors);
    std::vector<DescriptorMatch> matches;
    index.Match(features.descriptors, kMaxDistance, kRatio, matches);
    for (const DescriptorMatch& m : matches) {
        pagePoints.push_back(page.points[m.target]);
        framePoints.push_back(features.keypoints[static_cast<size_t>(m.query)].pt);
    }
}

std::vector<PageDetection> DetectPages(const PageDatabase& db, const Features& features, cv::Size frameSize,
                                       const AppearanceFrame& appearance, const DetectionThresholds& t,
                                       const std::vector<int>& skipPages) {
    std::vector<PageDetection> found;
    if (features.descriptors.empty() || db.index.Size() == 0) return found;
    // Votes: the frame's matches against every page at once pick the pages worth a closer look.
    // With many pages the test against all of them passes few matches, enough to vote with but
    // not always to fit a homography; a candidate short of votes is matched again against its
    // own points alone.
    std::vector<DescriptorMatch> matches;
    db.index.Match(features.descriptors, kMaxDistance, kRatio, matches);
    std::vector<int> votes(db.pages.size(), 0);
    for (const auto& m : matches) ++votes[static_cast<size_t>(db.entryPage[m.target])];
    const int mostVotes = *std::max_element(votes.begin(), votes.end());
    // Rivals: the pages the frame's points matched, for the look-alike check below. Candidates:
    // the rivals with a fair share of the best page's votes (a hopeless homography fit is the
    // dearest step of a detection).
    std::vector<int> rivals, candidates;
    for (size_t p = 0; p < votes.size(); ++p) {
        if (votes[p] < t.minVotes) continue;
        rivals.push_back(static_cast<int>(p));
        if (votes[p] >= t.minVoteShare * mostVotes &&
            std::find(skipPages.begin(), skipPages.end(), static_cast<int>(p)) == skipPages.end())
            candidates.push_back(static_cast<int>(p));
    }
    // Stable sorts here: ties keep the page order, the same with every standard library.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return votes[static_cast<size_t>(a)] > votes[static_cast<size_t>(b)];
    });
    if (static_cast<int>(candidates.size()) > t.maxCandidates)
        candidates.resize(static_cast<size_t>(t.maxCandidates));

    std::vector<cv::Point2f> from, to;
    for (int p : candidates) {
        const PageTarget& page = db.pages[static_cast<size_t>(p)];
        if (votes[static_cast<size_t>(p)] >= t.enoughVotes) {
            from.clear();
            to.clear();
            for (const DescriptorMatch& m : matches) {
                if (db.entryPage[m.target] != p) continue;
                from.push_back(page.points[static_cast<size_t>(db.entryPoint[m.target])]);
                to.push_back(features.keypoints[static_cast<size_t>(m.query)].pt);
            }
        } else {
            MatchPage(page, features, from, to);
        }
        if (static_cast<int>(from.size()) < t.minInliers) continue;
        std::vector<uint8_t> mask;
        // The sampler with early rejection of bad hypotheses: a wrong candidate is given up in a
        // fraction of a millisecond where plain RANSAC would run every iteration.
        cv::Mat h = cv::findHomography(from, to, cv::USAC_FAST, kRansacPixels, mask, 2000, 0.995);
        if (h.empty()) continue;
        const int inliers = cv::countNonZero(mask);
        if (inliers < kSeedInliers || inliers < t.minInlierShare * static_cast<double>(from.size())) continue;
        h = Refit(h, from, to);
        const int support = std::max(inliers, GuidedRefit(page, features, h, from, to));
        if (support < t.minInliers) continue;
        PageDetection d;
        d.page = p;
        d.workToFrame = cv::Matx33d(h);
        d.inliers = support;
        d.corners = ProjectCorners(d.workToFrame, page.workSize);
        if (!GeometryIsSound(d.corners, frameSize)) continue;
        RectifiedPage seen = Rectify(appearance, d.workToFrame, page, 0.5);
        d.appearance = Correlation(seen, page);
        // A page that looks less like itself than a flat, sharp one does may be bent: fit the curl
        // and look again.
        if (d.appearance < kTryCurlBelow) {
            const CurledFit curled = FitCurl(d.workToFrame, from, to, page.workSize);
            if (!curled.curl.Flat()) {
                RectifiedPage again = Rectify(appearance, curled.workToFrame, page, 0.5, curled.curl);
                const double look = Correlation(again, page);
                const Quad corners = ProjectCorners(curled.workToFrame, page.workSize);
                if (look > d.appearance && GeometryIsSound(corners, frameSize)) {
                    seen = std::move(again);
                    d.appearance = look;
                    d.workToFrame = curled.workToFrame;
                    d.corners = corners;
                    d.curl = curled.curl;
                }
            }
        }
        // Pages share a layout; the claimed page must look clearly more like the frame than any other
        // that could be mistaken for it: its look-alikes and the pages the frame's points matched.
        const std::vector<int>& lookAlikes = db.lookAlikes[static_cast<size_t>(p)];
        auto looksRight = [&](const RectifiedPage& picture, double look, double least) {
            auto clearlyBeats = [&](int other) {
                return other == p ||
                       db.pages[static_cast<size_t>(other)].appearance.size() != page.appearance.size() ||
                       Correlation(picture, db.pages[static_cast<size_t>(other)]) + t.minAppearanceMargin <=
                           look;
            };
            return look >= least && std::all_of(lookAlikes.begin(), lookAlikes.end(), clearlyBeats) &&
                   std::all_of(rivals.begin(), rivals.end(), clearlyBeats);
        };
        bool looksSo = looksRight(seen, d.appearance, t.minAppearance);
        // A hand or a sheet over part of the page takes its share of the look: a page that looks
        // poorly is judged again by the rest, and keeps the better look where that passes too.
        if (d.appearance < kTryUncoveredBelow) {
            const RectifiedPage uncovered =
                RectifyUncovered(appearance, d.workToFrame, page, kLeastUncovered, d.curl);
            const double look = Correlation(uncovered, page);
            if (look > d.appearance &&
                looksRight(uncovered, look, std::max(t.minAppearance, kLeastUncoveredLook))) {
                d.appearance = look;
                looksSo = true;
            }
        }
        if (!looksSo) continue;
        found.push_back(d);
    }
    // One page per place: where estimates overlap, the best supported one stays.
    std::stable_sort(found.begin(), found.end(),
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

std::vector<PageDetection> DetectReduced(const PageDatabase& db, const GridOrbExtractor& extractor,
                                         const cv::Mat& grey, const DetectionThresholds& thresholds) {
    // Below 64 pixels a side the half-size frame holds no page worth finding (and a frame of one
    // pixel would have none at all to resize to).
    if (grey.cols / 2 < 64 || grey.rows / 2 < 64) return {};
    cv::Mat half;
    cv::resize(grey, half, cv::Size(grey.cols / 2, grey.rows / 2), 0, 0, cv::INTER_AREA);
    std::vector<PageDetection> found =
        DetectPages(db, extractor.Extract(half), half.size(), MakeAppearanceFrame(half), thresholds);
    ScaleDetections(found, db, half.size(), grey.size());
    return found;
}

void ScaleDetections(std::vector<PageDetection>& found, const PageDatabase& db, cv::Size from, cv::Size to) {
    const double sx = static_cast<double>(to.width) / from.width,
                 sy = static_cast<double>(to.height) / from.height;
    const cv::Matx33d up(sx, 0, 0.5 * sx - 0.5, 0, sy, 0.5 * sy - 0.5, 0, 0, 1);
    for (PageDetection& d : found) {
        d.workToFrame = up * d.workToFrame;
        d.corners = ProjectCorners(d.workToFrame, db.pages[static_cast<size_t>(d.page)].workSize);
    }
}

std::vector<PageDetection> DetectSqueezed(const PageDatabase& db, const GridOrbExtractor& extractor,
                                          const cv::Mat& grey, int direction,
                                          const DetectionThresholds& thresholds) {
    if (grey.cols < 64 || grey.rows < 64) return {};
    constexpr double kSqueeze = 0.5;  // a page tilted by 60 degrees looks square on again
    const double angle = (direction % kSqueezeDirections) * CV_PI / kSqueezeDirections;
    return DetectSqueezedAlong(db, extractor, grey, angle, kSqueeze, thresholds);
}

}  // namespace ardeno::recogniser
