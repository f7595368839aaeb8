// Camera pose of a page from its four corners: a planar pose fit of the printed page's size
// (millimetres, origin at the page centre) against the corners in pixels.
#pragma once

#include "platform/backends/recogniser/page_verification.h"
#include "platform/page_recogniser.h"

namespace ardeno::recogniser {

PagePose PoseFromCorners(const Quad& corners, const CameraIntrinsics& camera, double widthMm,
                         double heightMm);

}  // namespace ardeno::recogniser
