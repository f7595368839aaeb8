// A trained page: its repeatable points (in the working image's pixels) with their descriptors,
// a low-resolution copy for the appearance check and its quality figures. Built by the trainer,
// stored by the page cache, matched by the detector; with the same kept for the page smeared by
// a shaken camera. Plain data; no behaviour.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/page_recogniser.h"

namespace ardeno::recogniser {

inline constexpr int kWorkHeight = 640;      // the page is trained and matched at this height
inline constexpr int kAppearanceWidth = 48;  // width of the low-resolution copy

struct PageTarget {
    std::string name;
    cv::Size workSize;                // working image size; points and homographies use it
    std::vector<cv::Point2f> points;  // kept points
    cv::Mat descriptors;              // one 32-byte row per point, CV_8U
    cv::Mat appearance;               // CV_32F, kAppearanceWidth wide, zero mean, unit norm
    PageQuality quality;
    // The page trained smeared along each smear direction (smeared_training.h), in the same working
    // pixels; empty for the looks themselves and for pages trained without them.
    std::vector<PageTarget> smeared;
};

}  // namespace ardeno::recogniser
