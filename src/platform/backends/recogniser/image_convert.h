// Conversions between the OpenCV-free image types of the public headers and OpenCV matrices.
// Used inside the recogniser backend only; a view is wrapped without copying where possible.
#pragma once

#include <opencv2/core.hpp>

#include "platform/camera_image.h"

namespace ardeno::recogniser {

// A grey matrix of the view (a copy when the view is colour). Empty when the view is empty.
cv::Mat GreyOf(const ImageView& view);
// A matrix sharing the view's pixels (no copy).
cv::Mat Wrap(const ImageView& view);
OwnedImage ToOwned(const cv::Mat& bgrOrGrey);

}  // namespace ardeno::recogniser
