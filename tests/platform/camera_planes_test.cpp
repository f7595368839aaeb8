// Tests of camera pictures in planes: the recogniser's grey is the luma (stretched from video's
// limited range), and the light of a picture in any layout, range and colour matrix is the light
// of the same picture in RGB, which catches chroma read from the wrong place or with the wrong
// matrix.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/camera_planes.h"
#include "platform/light_estimate.h"

namespace ardeno {
namespace {

// Both sizes are multiples of four, so the quadrant edges at x = 32 and y = 24 fall between 2×2
// blocks and no block mixes two colours. The padding makes each stride differ from its row's
// length, so a reader that steps by width drifts off the rows.
constexpr int kWidth = 64, kHeight = 48, kPad = 6;  // rows padded, as a browser may lay them out

// Four quadrants of distinct colours (RGB), so that chroma taken from the wrong place shows.
std::array<uint8_t, 3> ColourAt(int x, int y) {
    if (y < kHeight / 2)
        return x < kWidth / 2 ? std::array<uint8_t, 3>{200, 60, 40} : std::array<uint8_t, 3>{30, 170, 60};
    return x < kWidth / 2 ? std::array<uint8_t, 3>{40, 70, 210} : std::array<uint8_t, 3>{235, 220, 90};
}

// The view points into the vectors beside it, so a Planes must outlive each picture read from it,
// and a copy's view would still point at the original's bytes.
struct Planes {
    std::vector<uint8_t> bytes[3];
    CameraPlanes view;
};

// Clamped before the cast, since full-range chroma can reach 127.5 + 128 = 255.5, which would
// round to 256 and wrap to 0.
uint8_t Byte(double v) {
    return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

// The quadrant picture as a camera would give it in this layout, range and matrix.
Planes Make(PlaneLayout layout, bool fullRange, bool bt709) {
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114;
    Planes p;
    CameraPlanes& v = p.view;
    v.layout = layout, v.width = kWidth, v.height = kHeight, v.fullRange = fullRange, v.bt709 = bt709;
    const auto yuv = [&](int x, int y) {
        const auto c = ColourAt(x, y);
        const double luma = kr * c[0] + (1 - kr - kb) * c[1] + kb * c[2];
        // The divisors scale each difference to ±127.5: pure blue in BT.601 has luma 29.07, and
        // (255 − 29.07) / 1.772 = 127.5.
        const double cb = (c[2] - luma) / (2 * (1 - kb)), cr = (c[0] - luma) / (2 * (1 - kr));
        if (fullRange) return std::array<uint8_t, 3>{Byte(luma), Byte(cb + 128), Byte(cr + 128)};
        // Limited range puts luma in 16 to 235 and chroma in 16 to 240; that same blue gives 128 +
        // 127.5 × 224 / 255 = 240.
        return std::array<uint8_t, 3>{Byte(16 + luma * 219 / 255), Byte(128 + cb * 224 / 255),
                                      Byte(128 + cr * 224 / 255)};
    };
    if (layout == PlaneLayout::Rgba) {
        v.stride[0] = kWidth * 4 + kPad;
        p.bytes[0].assign(static_cast<size_t>(v.stride[0]) * kHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto c = ColourAt(x, y);
                uint8_t* out = &p.bytes[0][static_cast<size_t>(y) * v.stride[0] + x * 4];
                out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = 255;
            }
        // Taken only once the vector has its final size, as a later reallocation would leave the
        // pointer dangling.
        v.plane[0] = p.bytes[0].data();
        return p;
    }
    v.stride[0] = kWidth + kPad;
    // Interleaved rows hold 32 pairs, as many bytes as a luma row, so the stride is 70; a planar
    // chroma row holds 32 bytes and its stride is 38.
    v.stride[1] = layout == PlaneLayout::Nv12 ? kWidth + kPad : kWidth / 2 + kPad;
    v.stride[2] = kWidth / 2 + kPad;
    p.bytes[0].assign(static_cast<size_t>(v.stride[0]) * kHeight, 0);
    p.bytes[1].assign(static_cast<size_t>(v.stride[1]) * kHeight / 2, 0);
    p.bytes[2].assign(static_cast<size_t>(v.stride[2]) * kHeight / 2, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto s = yuv(x, y);
            p.bytes[0][static_cast<size_t>(y) * v.stride[0] + x] = s[0];
            // The top left pixel of each 2×2 block speaks for all four, which is exact here
            // because a block has one colour.
            if (x % 2 || y % 2) continue;
            const size_t row = static_cast<size_t>(y / 2);
            if (layout == PlaneLayout::Nv12) {
                // x is even here, so it is also the pair's byte offset: pixel 34 is pair 17, at
                // bytes 34 and 35. In planar chroma it is byte 17.
                p.bytes[1][row * v.stride[1] + x] = s[1];
                p.bytes[1][row * v.stride[1] + x + 1] = s[2];
            } else {
                p.bytes[1][row * v.stride[1] + x / 2] = s[1];
                p.bytes[2][row * v.stride[2] + x / 2] = s[2];
            }
        }
    for (int i = 0; i < 3; ++i) v.plane[i] = p.bytes[i].data();
    return p;
}

TEST(CameraPlanesTest, TheLightIsThatOfTheSamePictureInRgb) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto c = ColourAt(x, y);
            rgb.insert(rgb.end(), {c[2], c[1], c[0]});
        }
    const Vector3 expected = LightFromPicture({kWidth, kHeight, kWidth * 3, PixelFormat::Bgr8, rgb.data()});
    struct Case {
        const char* name;
        PlaneLayout layout;
        bool fullRange, bt709;
    };
    // Each chroma layout meets both ranges and both matrices, though not in every combination.
    const Case cases[] = {
        {"planar, limited, BT.601", PlaneLayout::Yuv420, false, false},
        {"planar, full, BT.709", PlaneLayout::Yuv420, true, true},
        {"interleaved chroma, limited, BT.709", PlaneLayout::Nv12, false, true},
        {"interleaved chroma, full, BT.601", PlaneLayout::Nv12, true, false},
        {"RGBA rows", PlaneLayout::Rgba, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Planes p = Make(c.layout, c.fullRange, c.bt709);
        const Vector3 light = PlanesLight(p.view);
        EXPECT_NEAR(light.x, expected.x, 0.02f);
        EXPECT_NEAR(light.y, expected.y, 0.02f);
        EXPECT_NEAR(light.z, expected.z, 0.02f);
    }
    const Vector3 none = PlanesLight(CameraPlanes{});
    EXPECT_EQ(none.x, 1.0f);
}

TEST(CameraPlanesTest, TheRecognisedPictureIsTheLumaAtFullRange) {
    std::vector<uint8_t> grey;
    // The first quadrant's luma is 99.58: stored as 100 at full range and 102 at limited, which
    // stretches back to 86 × 255 / 219 ≈ 100.
    const Planes limited = Make(PlaneLayout::Nv12, false, false);
    const ImageView stretched = RecognisedPicture(limited.view, grey);
    ASSERT_EQ(stretched.format, PixelFormat::Grey8);
    ASSERT_EQ(stretched.width, kWidth);
    ASSERT_EQ(stretched.height, kHeight);
    const Planes full = Make(PlaneLayout::Nv12, true, false);
    // Given the same buffer while the stretched picture is still to be compared below, so the
    // comparison relies on this call leaving that picture intact.
    const ImageView direct = RecognisedPicture(full.view, grey);
    EXPECT_EQ(direct.pixels, full.view.plane[0]) << "a full-range luma is read where it is";
    EXPECT_EQ(direct.stride, kWidth + kPad);
    // The stretched limited luma matches the full-range one within rounding, in every quadrant.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
            EXPECT_NEAR(stretched.pixels[y * stretched.stride + x], direct.pixels[y * direct.stride + x], 1)
                << x << "," << y;
    // Video's black and white become the grey's ends.
    Planes ends = Make(PlaneLayout::Yuv420, false, false);
    // Written in place, so the view's pointers stay valid. The 5 lies below video black and would
    // stretch to about −13, so it checks the clamp to 0.
    ends.bytes[0][0] = 16, ends.bytes[0][1] = 235, ends.bytes[0][2] = 5;
    const ImageView endsGrey = RecognisedPicture(ends.view, grey);
    EXPECT_EQ(endsGrey.pixels[0], 0);
    EXPECT_EQ(endsGrey.pixels[1], 255);
    EXPECT_EQ(endsGrey.pixels[2], 0);
    const Planes rgba = Make(PlaneLayout::Rgba, false, false);
    const ImageView rows = RecognisedPicture(rgba.view, grey);
    EXPECT_EQ(rows.format, PixelFormat::Rgba8);
    EXPECT_EQ(rows.pixels, rgba.view.plane[0]);
}

}  // namespace
}  // namespace ardeno
