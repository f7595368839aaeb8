// The panels of a catalogue page, each drawn into the rectangle the layout gives it: header,
// hero picture with call-outs, blueprint, key figures, paint swatches, scan badge, specification
// copy, tagline band and footer. Panels adapt to their rectangle's shape; variant picks one of
// a panel's looks so that pages sharing a layout still differ.
#pragma once

#include <opencv2/core.hpp>

#include "page_content.h"

namespace ardeno::pagegen {

struct Palette {
    double hue;
    cv::Scalar dark, mid, light, accent, ink;
};

void DrawHeader(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant, cv::RNG& r);
// mirrored: the car faces the other way.
void DrawHero(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, bool mirrored, cv::RNG& r);
void DrawBlueprint(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, cv::RNG& r);
void DrawFigures(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant);
void DrawSwatches(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, int variant);
void DrawScanBadge(cv::Mat& page, cv::Rect box, const Palette& p, cv::RNG& r);
void DrawCopy(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p);
void DrawTaglineBand(cv::Mat& page, cv::Rect box, const PageContent& c, const Palette& p, cv::RNG& r);
void DrawFooter(cv::Mat& page, cv::Rect box, const Palette& p, cv::RNG& r, int number, int count);

}  // namespace ardeno::pagegen
