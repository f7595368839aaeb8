// The software rasteriser's linear blit, reproduced for mip levels.
#include "platform/backends/gl/mipmaps.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ardeno::gl {

namespace {

// Where a destination pixel centre samples the source: the left (or top) texel and the 8-bit
// weight of the one after it, the coordinate being rounded to 1/256 of a texel.
struct Tap {
    // Both indices are clamped into the source, so at an edge they may be equal and the weight
    // then has no effect.
    int first, second, weight;
};

// Works out the taps along one axis. Going from 4 texels to 2, destination 0 has its centre at
// 0.25 x 4 - 0.5 = 0.5, which is 128 in 1/256 steps: texels 0 and 1 with weight 128, an even mix.
std::vector<Tap> Taps(int srcSide, int dstSide) {
    std::vector<Tap> taps(static_cast<size_t>(dstSide));
    for (int i = 0; i < dstSide; ++i) {
        const float normalised = (static_cast<float>(i) + 0.5f) / static_cast<float>(dstSide);
        const float texel = normalised * static_cast<float>(srcSide) - 0.5f;
        const long fixed = std::lround(texel * 256.0f);
        // The shift rounds down, also below zero: -64 gives texel -1 with weight 192, and the
        // clamps turn both texels into 0.
        const int first = static_cast<int>(fixed >> 8);
        taps[static_cast<size_t>(i)] = {std::clamp(first, 0, srcSide - 1),
                                        std::clamp(first + 1, 0, srcSide - 1), static_cast<int>(fixed & 255)};
    }
    return taps;
}

// Adding 128 rounds to nearest: from 10 to 13 at weight 128 is (384 + 128) >> 8 = 2, giving 12.
// The result stays between a and b, so it fits a byte again.
inline int Lerp(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

}  // namespace

// The two buffers must not overlap. Each channel is blended across first and then down; as each
// step rounds, swapping them could change bytes.
void DownsampleRgba(const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                    int dstHeight) {
    const std::vector<Tap> columns = Taps(srcWidth, dstWidth);
    const std::vector<Tap> rows = Taps(srcHeight, dstHeight);
    const size_t srcRow = static_cast<size_t>(srcWidth) * 4;
    for (int y = 0; y < dstHeight; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        const uint8_t* top = src + static_cast<size_t>(row.first) * srcRow;
        const uint8_t* bottom = src + static_cast<size_t>(row.second) * srcRow;
        uint8_t* out = dst + static_cast<size_t>(y) * dstWidth * 4;
        for (const Tap& column : columns) {
            const size_t left = static_cast<size_t>(column.first) * 4;
            const size_t right = static_cast<size_t>(column.second) * 4;
            for (int c = 0; c < 4; ++c) {
                const int upper = Lerp(top[left + c], top[right + c], column.weight);
                const int lower = Lerp(bottom[left + c], bottom[right + c], column.weight);
                *out++ = static_cast<uint8_t>(Lerp(upper, lower, row.weight));
            }
        }
    }
}

// A 5x3 image gives levels of 2x1 and 1x1; a 1x1 image gives none. The given image itself is not
// among the results.
std::vector<std::vector<uint8_t>> MakeLevels(const uint8_t* pixels, int width, int height) {
    std::vector<std::vector<uint8_t>> levels;
    while (width > 1 || height > 1) {
        const int w = NextLevelSide(width), h = NextLevelSide(height);
        std::vector<uint8_t> level(static_cast<size_t>(w) * h * 4);
        // width and height still describe the source here; they move on to the new level only
        // after it is filled.
        DownsampleRgba(levels.empty() ? pixels : levels.back().data(), width, height, level.data(), w, h);
        levels.push_back(std::move(level));
        width = w;
        height = h;
    }
    return levels;
}

}  // namespace ardeno::gl
