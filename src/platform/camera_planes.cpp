// The recogniser's grey and the light of a camera picture in planes; see camera_planes.h.
#include "platform/camera_planes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/light_estimate.h"

namespace ardeno {

namespace {

// Derives a grey picture for the recogniser and light factors from a camera's planes, converting
// as few pixels as it can. RecognisedPicture passes Rgba and full-range luma through as borrowed
// views and stretches only limited-range luma, through a table. PlanesLight converts just a small
// grid of pixels to RGBA and leaves the estimate to LightFromPicture. Both conversions end in
// ToByte, which rounds to the nearest integer and clamps, so values outside 0 to 255 do not wrap
// round.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Video's limited range: luma 16 to 235, chroma 16 to 240 around 128.
const std::array<uint8_t, 256>& FullLuma() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        // Luma 16 maps to 0, 126 to 128 and 235 to 255; bytes outside the limited range clamp to
        // the ends.
        for (int i = 0; i < 256; ++i) t[i] = ToByte((i - 16) * 255.0f / 219.0f);
        return t;
    }();
    return table;
}

// One pixel's RGBA from its luma and chroma bytes.
void ToRgba(const CameraPlanes& planes, int y, int u, int v, uint8_t* out) {
    const float scale = planes.fullRange ? 1.0f : 255.0f / 219.0f;
    const float chroma = planes.fullRange ? 1.0f : 255.0f / 224.0f;
    // Limited-range BT.601 bytes (81, 90, 240) give luma 75.7, cb -43.3 and cr 127.5, which come
    // out as red 254, green 0 and blue 0 after clamping.
    const float luma = (y - (planes.fullRange ? 0 : 16)) * scale;
    const float cb = (u - 128) * chroma, cr = (v - 128) * chroma;
    const float rv = planes.bt709 ? 1.5748f : 1.402f;
    const float gu = planes.bt709 ? 0.187324f : 0.344136f;
    const float gv = planes.bt709 ? 0.468124f : 0.714136f;
    const float bu = planes.bt709 ? 1.8556f : 1.772f;
    out[0] = ToByte(luma + rv * cr);
    out[1] = ToByte(luma - gu * cb - gv * cr);
    out[2] = ToByte(luma + bu * cb);
    out[3] = 255;
}

}  // namespace

// The returned view borrows from the planes or from `grey`, so whichever it points into must
// outlive it and stay unresized. `grey` is written only for limited-range luma; an unusable
// picture gives an empty view.
ImageView RecognisedPicture(const CameraPlanes& planes, std::vector<uint8_t>& grey) {
    if (planes.width <= 0 || planes.height <= 0 || !planes.plane[0]) return {};
    if (planes.layout == PlaneLayout::Rgba)
        return {planes.width, planes.height, planes.stride[0], PixelFormat::Rgba8, planes.plane[0]};
    if (planes.fullRange)
        return {planes.width, planes.height, planes.stride[0], PixelFormat::Grey8, planes.plane[0]};
    const auto& full = FullLuma();
    grey.resize(static_cast<size_t>(planes.width) * planes.height);
    // Input rows step by the plane's stride but output rows are packed, which is why the view
    // returned below has the width as its stride.
    for (int y = 0; y < planes.height; ++y) {
        const uint8_t* in = planes.plane[0] + static_cast<size_t>(y) * planes.stride[0];
        uint8_t* out = grey.data() + static_cast<size_t>(y) * planes.width;
        for (int x = 0; x < planes.width; ++x) out[x] = full[in[x]];
    }
    return {planes.width, planes.height, planes.width, PixelFormat::Grey8, grey.data()};
}

Vector3 PlanesLight(const CameraPlanes& planes) {
    if (planes.width <= 0 || planes.height <= 0 || !planes.plane[0]) return {1, 1, 1};
    if (planes.layout == PlaneLayout::Rgba)
        return LightFromPicture(
            {planes.width, planes.height, planes.stride[0], PixelFormat::Rgba8, planes.plane[0]});
    // The pixels LightFromPicture would sample, one each, in a picture of the grid's size.
    constexpr int kSide = kLightSamplesPerSide;
    std::array<uint8_t, kSide * kSide * 4> samples;
    for (int sy = 0; sy < kSide; ++sy) {
        // Takes the middle of each of kSide equal bands: four bands over 480 rows would give rows
        // 60, 180, 300 and 420. A picture smaller than the grid repeats pixels.
        const int y = std::min(planes.height - 1, (2 * sy + 1) * planes.height / (2 * kSide));
        for (int sx = 0; sx < kSide; ++sx) {
            const int x = std::min(planes.width - 1, (2 * sx + 1) * planes.width / (2 * kSide));
            const uint8_t luma = planes.plane[0][static_cast<size_t>(y) * planes.stride[0] + x];
            int u = 128, v = 128;
            // Chroma has half the resolution in both directions, so pixel (5, 3) uses chroma row
            // 1, column 2. Nv12 interleaves the pair, putting u at byte 4 of that row and v at
            // byte 5; otherwise each has its own plane and stride.
            if (planes.layout == PlaneLayout::Nv12) {
                const uint8_t* pair =
                    planes.plane[1] + static_cast<size_t>(y / 2) * planes.stride[1] + (x / 2) * 2;
                u = pair[0], v = pair[1];
            } else {
                u = planes.plane[1][static_cast<size_t>(y / 2) * planes.stride[1] + x / 2];
                v = planes.plane[2][static_cast<size_t>(y / 2) * planes.stride[2] + x / 2];
            }
            ToRgba(planes, luma, u, v, &samples[(static_cast<size_t>(sy) * kSide + sx) * 4]);
        }
    }
    return LightFromPicture({kSide, kSide, kSide * 4, PixelFormat::Rgba8, samples.data()});
}

}  // namespace ardeno
