// Shared fixture pieces for the page recogniser tests: the committed catalogue pages and one
// recogniser over them (trained once per test run, cached in the build folder), views of a page
// half under a hand, and a camera's shake.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/page_recogniser.h"
#include "platform/page_views.h"

namespace ardeno::testing {

std::filesystem::path PagesDir();
std::filesystem::path TestCacheDir();
const std::vector<OwnedImage>& PageImages();  // in page id order
PageRecogniser& SharedRecogniser();
double MaxCornerError(const PageCorners& a, const PageCorners& b);
// The image (BGR) averaged along a line of `length` pixels at `degrees` from the x axis, as a
// camera shaken while its shutter is open sees it.
void ShakeCamera(OwnedImage& image, double length, double degrees);

// A flat, skin-coloured hand over the part of the frame beyond a line across `degrees` through
// `centre`, the line moved back by `past` times `reach` (the hand's half width and length), then
// the camera's noise over all.
void CoverBeyond(OwnedImage& image, Point2 centre, double degrees, float reach, float past, uint64_t seed);
// A page, a little tilted, with half of it and a little more under a hand; `side` 0 to 3 turns the
// hand a quarter round the page each. `frame` >= 0: that frame of a trembling hand's clip.
PageView HalfCoveredView(int page, int side, int frame = -1);

}  // namespace ardeno::testing
