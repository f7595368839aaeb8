// The light estimate of a camera picture; see light_estimate.h.
#include "platform/light_estimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ardeno {

namespace {

// Averages a fixed grid of samples from a camera picture in linear light and turns the mean into
// three channel factors. Bytes are decoded through a table built on first use and summed as red,
// green and blue whatever the pixel layout. The mean is then split into an overall brightness and
// a softened tint, which are multiplied together at the end.
constexpr float kMiddleGrey = 0.18f;

const std::array<float, 256>& LinearOfByte() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = i / 255.0f;
            t[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

}  // namespace

Vector3 LightFromPicture(const ImageView& picture) {
    if (picture.Empty()) return {1, 1, 1};
    const auto& linear = LinearOfByte();
    const bool grey = picture.format == PixelFormat::Grey8;
    const bool rgba = picture.format == PixelFormat::Rgba8;
    const int bytes = BytesPerPixel(picture.format);
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int sy = 0; sy < kLightSamplesPerSide; ++sy) {
        // Takes the middle of each grid cell: with a height of 480, sy = 0 gives row 3 and sy = 63
        // gives row 476. A picture smaller than the grid has pixels sampled more than once.
        const int y =
            std::min(picture.height - 1, (2 * sy + 1) * picture.height / (2 * kLightSamplesPerSide));
        const uint8_t* row = picture.pixels + static_cast<size_t>(y) * picture.stride;
        for (int sx = 0; sx < kLightSamplesPerSide; ++sx, ++count) {
            const int x =
                std::min(picture.width - 1, (2 * sx + 1) * picture.width / (2 * kLightSamplesPerSide));
            if (grey) {
                r += linear[row[x]], g += linear[row[x]], b += linear[row[x]];
            } else {
                const uint8_t* p = row + static_cast<size_t>(x) * bytes;
                const float first = linear[p[0]], second = linear[p[1]], third = linear[p[2]];
                r += rgba ? first : third, g += second, b += rgba ? third : first;
            }
        }
    }
    const Vector3 mean{static_cast<float>(r / count), static_cast<float>(g / count),
                       static_cast<float>(b / count)};
    const float luminance = 0.2126f * mean.x + 0.7152f * mean.y + 0.0722f * mean.z;
    // A mean luminance of 0.09 gives 0.5, and a black picture still gives 0.35.
    const float brightness = std::clamp(luminance / kMiddleGrey, 0.35f, 2.0f);
    const auto tint = [&](float c) {
        // Close to black the division would blow up, so the tint turns neutral. A share of 1.4
        // becomes a factor of 1.2.
        const float share = luminance > 1e-4f ? c / luminance : 1.0f;
        return 1.0f + 0.5f * (std::clamp(share, 0.5f, 1.5f) - 1.0f);
    };
    return Vector3{tint(mean.x), tint(mean.y), tint(mean.z)} * brightness;
}

}  // namespace ardeno
