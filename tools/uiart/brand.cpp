#include "artwork.h"
namespace ardeno::uiart {
std::vector<Artwork> BuildBrand(const Fonts&) {
    return {};
}
}  // namespace ardeno::uiart
