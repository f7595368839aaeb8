// The catalogue page art: one A4 page per car at 150 dpi (1240x1754), feature-rich and distinct:
// a generative field (five kinds) under one of five layouts of panels (header, hero picture of
// the car, blueprint, key figures, paint swatches, scan badge, specification copy, tagline band,
// footer), all from the page's content and a per-car random generator. Deterministic: the same
// content always gives the same pixels, whichever compiler built it. Used by the page generator,
// the growth benchmark (made-up pages) and, through the pages, the demo video and AR pictures.
#pragma once

#include <opencv2/core.hpp>

#include "page_content.h"

namespace ardeno::pagegen {

inline const cv::Size kPageSize(1240, 1754);
inline constexpr int kLayoutCount = 5;

// pageNumber counts from 1; it picks the layout and the field.
cv::Mat DrawCataloguePage(const PageContent& content, int pageNumber, int pageCount);

// A made-up car page (name, proportions, figures, paints from the index) for growth benchmarks.
cv::Mat DrawExtraPage(int index);

}  // namespace ardeno::pagegen
