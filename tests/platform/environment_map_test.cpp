// Tests of environment maps: the RGBE encoding keeps colours to within its precision, a map's
// picture reads back with every level and face in its place, pictures of another layout are
// refused with the reason, and the studio's shipped light is brighter above than below.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/environment_map.h"
#include "platform/resources.h"

namespace ardeno {
namespace {

TEST(EnvironmentMapTest, RgbeKeepsColoursWithinItsPrecision) {
    const float cases[][3] = {
        {0.5f, 0.25f, 0.125f}, {6.0f, 5.9f, 6.2f}, {0.001f, 0.002f, 0.0015f}, {40.0f, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        const auto rgbe = EncodeRgbe(c[0], c[1], c[2]);
        const auto back = DecodeRgbe(rgbe.data());
        const float high = std::max({c[0], c[1], c[2]});
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], c[i], high / 128.0f) << c[0] << " " << c[1] << " " << c[2];
    }
    const auto black = EncodeRgbe(0, 0, 0);
    EXPECT_EQ(DecodeRgbe(black.data())[0], 0.0f);
    const auto negative = EncodeRgbe(-1, -2, -3);
    EXPECT_EQ(DecodeRgbe(negative.data())[2], 0.0f);
}

// A cube whose every texel tells its level and face: (level + 1, face + 1, 0.5).
CubeLevel Labelled(int size, int level) {
    CubeLevel cube{size, std::vector<float>(6u * size * size * 3)};
    for (size_t i = 0; i < cube.rgb.size(); i += 3) {
        cube.rgb[i] = static_cast<float>(level + 1);
        cube.rgb[i + 1] = static_cast<float>(i / 3 / (static_cast<size_t>(size) * size) + 1);
        cube.rgb[i + 2] = 0.5f;
    }
    return cube;
}

TEST(EnvironmentMapTest, APictureReadsBackWithEveryLevelAndFaceInPlace) {
    std::vector<CubeLevel> specular;
    for (int k = 0; k < EnvironmentMap::kSpecularLevels; ++k) specular.push_back(Labelled(32 >> k, k));
    const ImageData image = EnvironmentToImage(specular, Labelled(2, 9));
    EXPECT_EQ(image.width, 192);
    EXPECT_EQ(image.height, 65);
    std::string error;
    const auto map = EnvironmentFromImage(image, "Test", &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->Specular().size(), static_cast<size_t>(EnvironmentMap::kSpecularLevels));
    const auto check = [](const CubeLevel& cube, int size, int level) {
        ASSERT_EQ(cube.size, size);
        for (size_t i = 0; i < cube.rgb.size(); i += 3) {
            const float face = static_cast<float>(i / 3 / (static_cast<size_t>(size) * size) + 1);
            ASSERT_NEAR(cube.rgb[i], level + 1.0f, 0.05f) << "level " << level;
            ASSERT_NEAR(cube.rgb[i + 1], face, 0.05f) << "level " << level;
        }
    };
    for (int k = 0; k < EnvironmentMap::kSpecularLevels; ++k) check(map->Specular()[k], 32 >> k, k);
    check(map->Irradiance(), 2, 9);
}

TEST(EnvironmentMapTest, RefusesPicturesOfAnotherLayout) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"width not six faces", 190, 65},  {"face not a power of two", 288, 97},
        {"face too small", 96, 32},        {"height without the irradiance", 192, 63},
        {"an ordinary picture", 640, 480},
    };
    for (const Case& c : cases) {
        ImageData image{c.width, c.height, std::vector<uint8_t>(static_cast<size_t>(c.width) * c.height * 4)};
        std::string error;
        EXPECT_FALSE(EnvironmentFromImage(image, "Bad", &error)) << c.name;
        EXPECT_NE(error.find("not an environment picture"), std::string::npos) << c.name << ": " << error;
    }
}

// Average of one face of a cube.
float FaceMean(const CubeLevel& cube, int face) {
    const size_t texels = static_cast<size_t>(cube.size) * cube.size;
    double sum = 0;
    for (size_t t = 0; t < texels; ++t) {
        const float* c = &cube.rgb[(face * texels + t) * 3];
        sum += c[0] + c[1] + c[2];
    }
    return static_cast<float>(sum / (3.0 * texels));
}

TEST(EnvironmentMapTest, TheStudiosLightComesFromAbove) {
    Resources::SetContentRoot(std::filesystem::path(ARDENO_SOURCE_DIR) / "content");
    std::string error;
    const auto studio = Resources::Load<EnvironmentMap>(kStudioEnvironment, &error);
    ASSERT_TRUE(studio) << error;
    // Faces: +x, -x, +y, -y, +z, -z. The ceiling's soft box outshines the floor, and the sharp
    // level holds the soft boxes' bright light, which the roughest spreads out.
    EXPECT_GT(FaceMean(studio->Irradiance(), 2), 1.1f * FaceMean(studio->Irradiance(), 3));
    const auto peak = [](const CubeLevel& cube) {
        return *std::max_element(cube.rgb.begin(), cube.rgb.end());
    };
    EXPECT_GT(peak(studio->Specular().front()), 3.0f);
    EXPECT_LT(peak(studio->Specular().back()), peak(studio->Specular().front()) * 0.8f);
}

}  // namespace
}  // namespace ardeno
