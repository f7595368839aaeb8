// The checks a page estimate must pass before it is reported: sound geometry (convex, not
// mirrored, plausible size, angles and side ratios) and appearance (normalised correlation of the
// rectified frame against the page at low resolution, over the part of the page inside the frame).
// Used by detection (strict thresholds) and tracking (looser ones, for hysteresis).
#pragma once

#include <array>

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/page_curl.h"
#include "platform/backends/recogniser/page_target.h"

namespace ardeno::recogniser {

using Quad = std::array<cv::Point2f, 4>;

bool GeometryIsSound(const Quad& corners, cv::Size frame);

// A frame shrunk for appearance checks, shared by every page checked in that frame.
struct AppearanceFrame {
    cv::Mat small;       // CV_32F, blurred
    double scale = 1.0;  // small pixels per frame pixel
};
AppearanceFrame MakeAppearanceFrame(const cv::Mat& grey);

// -1..1, or -1 when less than minInsideShare of the page lies inside the frame.
double AppearanceScore(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page,
                       double minInsideShare = 0.5);

// The frame rectified into the page's low-resolution grid: the pixels and which of them lie
// inside the frame. Empty when less than minInsideShare of the page is in view. A curl bends the
// page's grid before the homography.
struct RectifiedPage {
    cv::Mat pixels;  // CV_32F
    cv::Mat inside;  // CV_8U mask
};
RectifiedPage Rectify(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page,
                      double minInsideShare, const PageCurl& curl = {});
// The same, leaving out the part of the page hidden under something flat laid over it (a hand, a
// sheet): empty when no such part covers a fair share of the page, or when less than
// minVisibleDetail of the page's detail (its appearance's energy) is in view and uncovered. For a
// page that looks poorly as a whole.
RectifiedPage RectifyUncovered(const AppearanceFrame& frame, const cv::Matx33d& workToFrame,
                               const PageTarget& page, double minVisibleDetail, const PageCurl& curl = {});
// Normalised correlation of a rectified frame with a page's appearance, over the inside mask.
double Correlation(const RectifiedPage& seen, const PageTarget& page);

}  // namespace ardeno::recogniser
