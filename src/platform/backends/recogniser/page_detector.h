// Detection of catalogue pages in one frame: match the frame's descriptors against the database,
// group the matches by page, fit a homography per candidate page (RANSAC), and keep the pages whose
// geometry is sound and whose rectified picture looks like the page.
// Used by still-image detection and by the tracker for acquisition and re-anchoring.
#pragma once

#include <vector>

#include "platform/backends/recogniser/grid_orb.h"
#include "platform/backends/recogniser/page_database.h"
#include "platform/backends/recogniser/page_verification.h"

namespace ardeno::recogniser {

struct PageDetection {
    int page = -1;
    cv::Matx33d workToFrame;
    Quad corners{};
    int inliers = 0;
    double appearance = 0;
};

struct DetectionThresholds {
    int minMatches = 10;
    int minInliers = 12;
    double minInlierShare = 0.25;
    double minAppearance = 0.5;
    double minAppearanceMargin = 0.08;  // over the best-looking other page of the same size
    int maxCandidates = 4;
};

std::vector<PageDetection> DetectPages(const PageDatabase& db, const Features& features, cv::Size frameSize,
                                       const AppearanceFrame& appearance,
                                       const DetectionThresholds& thresholds = {});

}  // namespace ardeno::recogniser
