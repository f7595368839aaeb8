// The naive peer: per-page brute-force matching and RANSAC on every frame.
#include "naive_peer.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::bench {

namespace {

// The best match must be clearly closer than the second: 30 against 45 passes, as 30 < 36, while
// 40 against 45 is dropped as ambiguous.
constexpr float kRatio = 0.8f;
// Used twice in Detect: as the least number of matches worth a homography, and as the least number
// that must agree with it.
constexpr int kMinInliers = 15;

// More features on larger frames, as a detector tuned for each size would take.
int FeaturesFor(cv::Size frame) {
    // Grows with the frame's side, not its area: 1000 at 640x480, 1732 at 1280x720, and 1920x1080
    // would give 2598 but is held at 2000.
    return std::min(2000, static_cast<int>(1000 * std::sqrt(frame.area() / (640.0 * 480.0))));
}

}  // namespace

NaivePeer::NaivePeer(const std::vector<cv::Mat>& pagesBgr, PeerMatcher matcher) : matcher_(matcher) {
    auto orb = cv::ORB::create(1000);
    for (const cv::Mat& bgr : pagesBgr) {
        cv::Mat grey, work;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        // Every page is brought to a height of 640 with its aspect kept. The keypoints and
        // page.size share these units, so the homography in Detect can map the page's outline
        // directly.
        cv::resize(grey, work, cv::Size(grey.cols * 640 / grey.rows, 640), 0, 0, cv::INTER_AREA);
        Page page;
        page.size = work.size();
        orb->detectAndCompute(work, cv::noArray(), page.keypoints, page.descriptors);
        pages_.push_back(std::move(page));
    }
}

void NaivePeer::Match(const cv::Mat& query, const Page& page, std::vector<std::vector<cv::DMatch>>& knn) {
    if (matcher_ == PeerMatcher::BruteForce) {
        knn.clear();  // the matcher appends to what it is given
        brute_.knnMatch(query, page.descriptors, knn, 2);
        return;
    }
    // One entry per query row; a row without two neighbours stays empty, and Detect skips it.
    knn.assign(static_cast<size_t>(query.rows), {});
    for (int q = 0; q < query.rows; ++q) {
        // ORB descriptors have 256 bits, so 257 lies above any real distance and marks a place not
        // yet filled.
        int best = 257, second = 257, bestIndex = -1;
        const uint8_t* a = query.ptr<uint8_t>(q);
        for (int t = 0; t < page.descriptors.rows; ++t) {
            const int d = recogniser::HammingDistance(a, page.descriptors.ptr<uint8_t>(t));
            if (d < best) {
                second = best;
                best = d;
                bestIndex = t;
            } else if (d < second) {
                second = d;
            }
        }
        // Needs two page descriptors, since the ratio test compares two distances. The second
        // match carries index -1 because only its distance is read.
        if (bestIndex >= 0 && second <= 256)
            knn[static_cast<size_t>(q)] = {cv::DMatch(q, bestIndex, static_cast<float>(best)),
                                           cv::DMatch(q, -1, static_cast<float>(second))};
    }
}

std::vector<HandheldPage> NaivePeer::Detect(const cv::Mat& frameBgr) {
    cv::Mat grey;
    cv::cvtColor(frameBgr, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    cv::ORB::create(FeaturesFor(grey.size()))->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
    struct Found {
        HandheldPage page;
        int inliers;
    };
    std::vector<Found> found;
    // A frame without features cannot match any page, so matching is skipped.
    if (descriptors.empty()) return {};
    std::vector<std::vector<cv::DMatch>> knn;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Match(descriptors, pages_[p], knn);
        std::vector<cv::Point2f> from, to;
        for (const auto& m : knn)
            if (m.size() == 2 && m[0].distance < kRatio * m[1].distance) {
                from.push_back(pages_[p].keypoints[static_cast<size_t>(m[0].trainIdx)].pt);
                to.push_back(keypoints[static_cast<size_t>(m[0].queryIdx)].pt);
            }
        if (static_cast<int>(from.size()) < kMinInliers) continue;
        std::vector<uint8_t> mask;
        // Maps page to frame; a match counts as an inlier when it lands within 5 frame pixels of
        // its keypoint.
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 5.0, mask);
        if (h.empty()) continue;
        const int inliers = cv::countNonZero(mask);
        if (inliers < kMinInliers) continue;
        const float w = static_cast<float>(pages_[p].size.width),
                    ht = static_cast<float>(pages_[p].size.height);
        std::vector<cv::Point2f> c;
        // The fifth point is the page's middle, sent through the homography because perspective
        // moves it off the mean of the corners.
        cv::perspectiveTransform(std::vector<cv::Point2f>{{0, 0}, {w, 0}, {w, ht}, {0, ht}, {w / 2, ht / 2}},
                                 c, h);
        Found f{{static_cast<int>(p), {c[0], c[1], c[2], c[3]}, c[4]}, inliers};
        found.push_back(f);
    }
    // Strongest first, so that the loop below keeps the better of two overlapping finds.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.inliers > b.inliers; });
    std::vector<HandheldPage> kept;
    for (const Found& f : found) {
        // A weaker find is dropped when its centre lies in or on a kept page's outline. Pages that
        // only touch or overlap at the edges, such as two facing pages, both stay.
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const HandheldPage& k) {
            return cv::pointPolygonTest(std::vector<cv::Point2f>(k.corners.begin(), k.corners.end()),
                                        f.page.centre, false) >= 0;
        });
        if (!overlaps) kept.push_back(f.page);
    }
    return kept;
}

}  // namespace ardeno::bench
