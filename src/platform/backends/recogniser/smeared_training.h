// Smeared looks of a page: the page blurred along a line, as a camera shaken while the shutter is
// open sees it, and trained like a sharp page. A smear of a tenth of the page's height leaves
// few corners and descriptors of the sharp page; those of the smeared page itself come back.
// Trained beside each page (one look per direction over half a turn) and matched by the smeared
// search (smeared_detection.h) when a frame shows no sharp page.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/page_target.h"

namespace ardeno::recogniser {

inline constexpr int kSmearDirections = 4;
inline constexpr double kSmearShare = 0.08;  // smear length, as a share of the page's height

// The image averaged along a line of `length` pixels at `angle` radians (from the x axis), in place.
void Smear(cv::Mat& image, double length, double angle);

// The page trained smeared along each of kSmearDirections directions (direction d at d / K of
// half a turn, in the page's own axes); the looks share the sharp page's working size, so their
// points and homographies are the page's. Empty looks when the page is trained empty.
std::vector<PageTarget> TrainSmearedLooks(const cv::Mat& pageGrey, const std::string& name);

}  // namespace ardeno::recogniser
