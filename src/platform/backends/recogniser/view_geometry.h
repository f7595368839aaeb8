// Homographies of a flat page seen by a pinhole camera: tilt about an axis in the page plane,
// roll, distance (as the share of the frame height the upright page would fill) and shift. Used to
// train pages on synthetic views and to make the synthetic views of the tests and benchmarks.
#pragma once

#include <opencv2/core.hpp>

namespace ardeno::recogniser {

struct ViewParams {
    double tiltDegrees = 0;         // angle between the page normal and the optical axis
    double tiltAxisDegrees = 0;     // direction of the tilt axis in the page plane
    double rollDegrees = 0;         // rotation of the page about the optical axis
    double heightShare = 0.8;       // page height / frame height when seen square on
    double shiftX = 0, shiftY = 0;  // page centre offset, in frame widths / heights
    double fovDegrees = 60;         // horizontal field of view
};

// Maps page pixels (0..pageSize) to frame pixels.
cv::Matx33d PageToFrameHomography(cv::Size pageSize, cv::Size frameSize, const ViewParams& params);

// The page's corners through a homography: top-left, top-right, bottom-right, bottom-left.
std::array<cv::Point2f, 4> ProjectCorners(const cv::Matx33d& pageToFrame, cv::Size pageSize);

// Warps a page into a frame-sized image, blurring first as much as the shrinking needs so the
// result looks like a camera picture rather than an aliased resample. Pixels outside the page
// keep what `frame` held.
void WarpPageInto(const cv::Mat& page, const cv::Matx33d& pageToFrame, cv::Mat& frame);

}  // namespace ardeno::recogniser
