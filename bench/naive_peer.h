// The naive peer of the recogniser benchmarks: ORB features of every page, and on every frame ORB
// features matched against each page in turn (nearest two, ratio test) and a RANSAC homography per
// page; the pages with enough inliers are reported, one per place. The matcher is OpenCV's brute
// force or a population-count scan of the same shape (nearest two by Hamming distance).
#pragma once

#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "handheld_views.h"

namespace ardeno::bench {

enum class PeerMatcher { BruteForce, Popcount };

class NaivePeer {
public:
    NaivePeer(const std::vector<cv::Mat>& pagesBgr, PeerMatcher matcher);
    std::vector<HandheldPage> Detect(const cv::Mat& frameBgr);

private:
    struct Page {
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        cv::Size size;
    };
    void Match(const cv::Mat& query, const Page& page, std::vector<std::vector<cv::DMatch>>& knn);
    PeerMatcher matcher_;
    cv::BFMatcher brute_{cv::NORM_HAMMING};
    std::vector<Page> pages_;
};

}  // namespace ardeno::bench
