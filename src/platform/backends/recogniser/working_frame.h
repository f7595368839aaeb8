// Frames at the working resolution: the recogniser's features, grid cells, feature budget,
// thresholds and trained views are tuned for frames from 640x480 to 1280x720 pixels, so a larger
// frame (a phone camera's or a photo's) is reduced to 1280x720 pixels' worth, keeping its aspect,
// before anything looks at it; a smaller one is taken as it is. Corners found in the working
// frame are mapped back to the frame's own pixels.
#pragma once

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/page_verification.h"
#include "platform/camera_image.h"

namespace ardeno::recogniser {

inline constexpr double kWorkingPixels = 1280.0 * 720.0;

struct WorkingFrame {
    cv::Mat grey;        // empty when the frame is empty or malformed
    cv::Size frameSize;  // the frame's own size
    // Maps a point of the working frame to the frame's pixels.
    cv::Point2f ToFrame(cv::Point2f p) const;
    Quad ToFrame(const Quad& q) const;
};

// The grey working frame of a view (BGR or grey, any stride of at least one row).
WorkingFrame MakeWorkingFrame(const ImageView& frame);

}  // namespace ardeno::recogniser
