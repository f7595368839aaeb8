// Tests of the light estimate of camera pictures: a picture exposed as a camera does keeps the
// environment's light, darker and brighter ones scale it within bounds, a tinted one tints it
// by half, and a missing picture changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/light_estimate.h"

namespace ardeno {
namespace {

// A picture of one BGR colour.
std::vector<uint8_t> Plain(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {b, g, r});
    return pixels;
}

TEST(LightEstimateTest, ScalesTheEnvironmentByThePicturesMean) {
    struct Case {
        const char* name;
        uint8_t b, g, r;
        Vector3 low, high;  // the expected factors lie between these
    };
    const Case cases[] = {
        {"middle grey keeps the light", 118, 118, 118, {0.97f, 0.97f, 0.97f}, {1.03f, 1.03f, 1.03f}},
        {"a dark room darkens it, no further than its floor",
         5,
         5,
         5,
         {0.35f, 0.35f, 0.35f},
         {0.351f, 0.351f, 0.351f}},
        {"a bright one brightens it up to its cap", 255, 255, 255, {1.99f, 1.99f, 1.99f}, {2.0f, 2.0f, 2.0f}},
        {"a warm picture warms it by half its tint", 60, 118, 170, {1.3f, 0.9f, 0.8f}, {1.7f, 1.2f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pixels = Plain(40, 30, c.b, c.g, c.r);
        const Vector3 light = LightFromPicture({40, 30, 40 * 3, PixelFormat::Bgr8, pixels.data()});
        EXPECT_GE(light.x, c.low.x);
        EXPECT_LE(light.x, c.high.x);
        EXPECT_GE(light.y, c.low.y);
        EXPECT_LE(light.y, c.high.y);
        EXPECT_GE(light.z, c.low.z);
        EXPECT_LE(light.z, c.high.z);
        if (c.r > c.b) {
            EXPECT_GT(light.x, light.z) << "the warm picture's red outweighs its blue";
        }
    }
}

TEST(LightEstimateTest, AGreyPictureAndNoPicture) {
    const std::vector<uint8_t> grey(64 * 48, 118);
    const Vector3 light = LightFromPicture({64, 48, 64, PixelFormat::Grey8, grey.data()});
    EXPECT_NEAR(light.x, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(light.x, light.z);
    const Vector3 none = LightFromPicture({});
    EXPECT_EQ(none.x, 1.0f);
    EXPECT_EQ(none.y, 1.0f);
    EXPECT_EQ(none.z, 1.0f);
}

// The browser hands its camera pictures over as RGBA: the same picture gives the same light as its
// BGR original.
TEST(LightEstimateTest, AnRgbaPictureLightsAsItsBgrOriginal) {
    const auto bgr = Plain(40, 30, 60, 118, 170);
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < bgr.size(); i += 3) rgba.insert(rgba.end(), {bgr[i + 2], bgr[i + 1], bgr[i], 255});
    const Vector3 expected = LightFromPicture({40, 30, 40 * 3, PixelFormat::Bgr8, bgr.data()});
    const Vector3 light = LightFromPicture({40, 30, 40 * 4, PixelFormat::Rgba8, rgba.data()});
    EXPECT_FLOAT_EQ(light.x, expected.x);
    EXPECT_FLOAT_EQ(light.y, expected.y);
    EXPECT_FLOAT_EQ(light.z, expected.z);
}

}  // namespace
}  // namespace ardeno
