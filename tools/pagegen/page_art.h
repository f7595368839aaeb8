// The catalogue page art: one A4 page per car at 150 dpi (1240x1754), feature-rich and distinct
// (per-car generative patterns, a blueprint, a map, typographic blocks, a bar code strip) around a
// picture area holding the car. Deterministic: the same car always gives the same pixels.
// Used by the page generator, the growth benchmark (extra pages) and the demo video.
#pragma once

#include <opencv2/core.hpp>

#include "car_drawing.h"

namespace ardeno::pagegen {

inline const cv::Size kPageSize(1240, 1754);
// The car picture area of every page; a rendered picture replaces the drawn car inside it.
inline const cv::Rect kPictureArea(70, 250, 1100, 560);

// render: a picture of the car (BGR or BGRA) or empty for the drawn side view.
cv::Mat DrawCataloguePage(const CarSpec& car, const cv::Mat& render, int pageNumber, int pageCount);

// A made-up car page (name, proportions, colours from the index) for growth benchmarks.
cv::Mat DrawExtraPage(int index);

}  // namespace ardeno::pagegen
