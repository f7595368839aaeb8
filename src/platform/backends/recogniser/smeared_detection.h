// The smeared search: a frame where the full- and half-size searches found no page, matched
// against the pages' smeared looks (smeared_training.h), one smear direction at a time, at about
// the width the looks were trained for. A camera shaken by a few percent of the frame's width
// smears the page by a tenth of its height, and then only the smeared looks' points match. The
// corners are the page's (a look shares its page's working pixels), given back in the frame's
// pixels.
#pragma once

#include <vector>

#include "platform/backends/recogniser/page_detector.h"

namespace ardeno::recogniser {

std::vector<PageDetection> DetectSmeared(const PageDatabase& db, const GridOrbExtractor& extractor,
                                         const cv::Mat& grey, const DetectionThresholds& thresholds = {});

}  // namespace ardeno::recogniser
