// Detection of catalogue pages in one frame: match the frame's descriptors against the database,
// let the matches vote for pages, match the frame again against each candidate page's own points,
// fit a homography per candidate (RANSAC), refine it with matches guided by it (every page point
// matched near where the estimate puts it), bend it for a curled page where the flat fit looks
// poor, and keep the pages whose geometry is sound and whose rectified picture looks like the page
// and clearly unlike its look-alikes.
// Used by still-image detection and by the tracker for acquisition and re-anchoring.
#pragma once

#include <vector>

#include "platform/backends/recogniser/grid_orb.h"
#include "platform/backends/recogniser/page_curl.h"
#include "platform/backends/recogniser/page_database.h"
#include "platform/backends/recogniser/page_verification.h"

namespace ardeno::recogniser {

struct PageDetection {
    int page = -1;
    cv::Matx33d workToFrame;
    Quad corners{};
    PageCurl curl;  // flat unless the page was fitted as bent
    int inliers = 0;
    double appearance = 0;
};

struct DetectionThresholds {
    int minVotes = 4;            // matches among all pages' points for a page to be looked at
    double minVoteShare = 0.25;  // of the most voted page's, for a page to be a candidate
    int enoughVotes = 60;        // fewer: the candidate is matched again against its own points
    int minInliers = 12;         // after the guided refinement
    double minInlierShare = 0.12;
    double minAppearance = 0.5;
    double minAppearanceMargin = 0.08;  // over the best-looking other page of the same size
    int maxCandidates = 4;
};

// The frame's features matched against one page's points alone (ratio test among that page's
// points), as pairs of page points and frame points.
void MatchPage(const PageTarget& page, const Features& features, std::vector<cv::Point2f>& pagePoints,
               std::vector<cv::Point2f>& framePoints);

// skipPages: pages not to report (already followed); they still count as rivals.
std::vector<PageDetection> DetectPages(const PageDatabase& db, const Features& features, cv::Size frameSize,
                                       const AppearanceFrame& appearance,
                                       const DetectionThresholds& thresholds = {},
                                       const std::vector<int>& skipPages = {});

// Detections made in a resized copy of the frame (`from` pixels a side) given back in the frame's
// own pixels (`to`): their homographies and corners scaled, pixel centres kept on pixel centres.
void ScaleDetections(std::vector<PageDetection>& found, const PageDatabase& db, cv::Size from, cv::Size to);

// Detection in the frame shrunk to half its size, the corners given back in the frame's pixels: a
// shaken camera's smear and a dim frame's noise shrink with it, so a page lost to them at full
// size can be found there. For a frame where the full-size detection found nothing.
std::vector<PageDetection> DetectReduced(const PageDatabase& db, const GridOrbExtractor& extractor,
                                         const cv::Mat& grey, const DetectionThresholds& thresholds = {});

// Detection in the frame squeezed to half along one of kSqueezeDirections directions (spread over
// half a turn), the corners given back in the frame's pixels. A page seen at 55 to 70 degrees is
// foreshortened two- to threefold along its tilt, and too few of its points match; squeezed across
// the tilt, it looks as if seen from about 30 degrees less, where they do. For a frame where the
// full- and half-size detections found nothing: a still tries every direction, the tracker one
// a frame while it follows no page.
inline constexpr int kSqueezeDirections = 4;
std::vector<PageDetection> DetectSqueezed(const PageDatabase& db, const GridOrbExtractor& extractor,
                                          const cv::Mat& grey, int direction,
                                          const DetectionThresholds& thresholds = {});

}  // namespace ardeno::recogniser
