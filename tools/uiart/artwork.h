// One finished picture and where it belongs: the resource path (file path under content/ without
// the .png extension) and its straight-alpha RGBA pixels. Builders return these; main writes them.
#pragma once

#include <string>
#include <vector>

#include "fonts.h"
#include "platform/image_data.h"

namespace ardeno::uiart {

struct Artwork {
    std::string resource;  // e.g. "Sprites/Icons/Scan"
    ImageData image;
};

// Icons, 128x128 white on transparent (icons.cpp).
std::vector<Artwork> BuildIcons(const Fonts& fonts);
// The menu's background, 1920x1080 (backgrounds.cpp).
std::vector<Artwork> BuildBackgrounds();
// Wordmark and emblem (brand.cpp).
std::vector<Artwork> BuildBrand(const Fonts& fonts);
// One tagline banner per car (taglines.cpp).
std::vector<Artwork> BuildTaglines(const Fonts& fonts);

}  // namespace ardeno::uiart
