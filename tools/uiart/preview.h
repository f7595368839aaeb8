// Contact sheets for reviewing the artwork by eye: the icons on dark and tinted button plates,
// the taglines over a busy stand-in for the camera picture. Review aids only; the app never
// loads them.
#pragma once

#include <vector>

#include "artwork.h"

namespace ardeno::uiart {

ImageData IconSheet(const std::vector<Artwork>& icons);
// The icons at twice their size, pixel for pixel, to judge edges and stroke weight.
ImageData IconZoomSheet(const std::vector<Artwork>& icons);
// A mock-up of the main menu: background, emblem, wordmark and an accent button with an icon.
ImageData BrandSheet(const Artwork& menu, const Artwork& wordmark, const Artwork& emblem,
                     const Artwork& icon);
ImageData TaglineSheet(const std::vector<Artwork>& taglines);

}  // namespace ardeno::uiart
