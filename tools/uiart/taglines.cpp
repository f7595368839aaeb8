#include "artwork.h"
namespace ardeno::uiart {
std::vector<Artwork> BuildTaglines(const Fonts&) {
    return {};
}
}  // namespace ardeno::uiart
