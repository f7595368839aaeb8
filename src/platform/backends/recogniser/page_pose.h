// Camera pose of a page from its four corners: a planar pose fit of the printed page's size
// (millimetres) against the corners in pixels, its origin moved in the page's plane to where the
// middle of the page's surface is seen (off the corners' middle when the paper is bent).
#pragma once

#include "platform/backends/recogniser/page_verification.h"
#include "platform/page_recogniser.h"

namespace ardeno::recogniser {

PagePose PoseFromCorners(const Quad& corners, cv::Point2f middle, const CameraIntrinsics& camera,
                         double widthMm, double heightMm);

}  // namespace ardeno::recogniser
