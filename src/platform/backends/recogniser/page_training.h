// Page training: renders synthetic camera views of a page (tilt, roll, scale, blur, noise, busy
// background), finds which of the page's own points come back in those views, and keeps the most
// repeatable, well spread ones with a majority-vote descriptor. Deterministic for a given page.
// Used by the page database when a page is not in the cache; slow (a fraction of a second).
#pragma once

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/page_target.h"

namespace ardeno::recogniser {

// pageGrey: the page image at any resolution, CV_8U. name is copied into the result.
PageTarget TrainPage(const cv::Mat& pageGrey, const std::string& name);

// The low-resolution appearance of an image, kAppearanceWidth wide, band-passed (the page's broad
// gradients removed, since every page has some) to zero mean and unit norm.
cv::Mat AppearanceOf(const cv::Mat& pageGrey);
// The same band-pass on a low-resolution image (CV_32F), in place.
void RemoveBroadShading(cv::Mat& image);

}  // namespace ardeno::recogniser
