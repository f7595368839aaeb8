// Mip levels made on the CPU. Mesa's software rasteriser makes glGenerateMipmap's levels with a
// linear-filtered blit whose shaders it compiles afresh in every process (about 100 ms at the
// first texture); this makes the very same bytes without it.
#pragma once

#include <cstdint>
#include <vector>

namespace ardeno::gl {

// The next level's side: half, at least 1.
inline int NextLevelSide(int side) {
    return side > 1 ? side / 2 : 1;
}

// Fills dst (dstWidth x dstHeight RGBA) from src (srcWidth x srcHeight RGBA) as the blit does:
// each destination pixel centre mapped into the source, sampled bilinearly with 8-bit weights and
// rounded lerps, edges clamped.
void DownsampleRgba(const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                    int dstHeight);

// The levels below a width x height RGBA image, from the next side down to 1x1, each made from
// the one above with DownsampleRgba.
std::vector<std::vector<uint8_t>> MakeLevels(const uint8_t* pixels, int width, int height);

}  // namespace ardeno::gl
