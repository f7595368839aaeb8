// Tests of environment maps: the RGBE encoding keeps colours to within its precision, a map's
// picture reads back with every level and face in its place, pictures of another layout are
// refused with the reason (at load, from the header), and the studio's shipped light is brighter
// above than below.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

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
    EnvironmentLevels written;
    for (int k = 0; k < EnvironmentLevels::kSpecularLevels; ++k)
        written.specular.push_back(Labelled(32 >> k, k));
    written.irradiance = Labelled(2, 9);
    const ImageData image = EnvironmentToImage(written);
    EXPECT_EQ(image.width, 192);
    EXPECT_EQ(image.height, 65);
    std::string error;
    const auto read = EnvironmentFromImage(image, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->specular.size(), static_cast<size_t>(EnvironmentLevels::kSpecularLevels));
    const auto check = [](const CubeLevel& cube, int size, int level) {
        ASSERT_EQ(cube.size, size);
        for (size_t i = 0; i < cube.rgb.size(); i += 3) {
            const float face = static_cast<float>(i / 3 / (static_cast<size_t>(size) * size) + 1);
            ASSERT_NEAR(cube.rgb[i], level + 1.0f, 0.05f) << "level " << level;
            ASSERT_NEAR(cube.rgb[i + 1], face, 0.05f) << "level " << level;
        }
    };
    for (int k = 0; k < EnvironmentLevels::kSpecularLevels; ++k) check(read->specular[k], 32 >> k, k);
    check(read->irradiance, 2, 9);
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
        EXPECT_FALSE(EnvironmentFromImage(image, &error)) << c.name;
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
    const EnvironmentLevels* levels = studio->Levels(&error);
    ASSERT_TRUE(levels) << error;
    // Faces: +x, -x, +y, -y, +z, -z. The ceiling's soft box outshines the floor, and the sharp
    // level holds the soft boxes' bright light, which the roughest spreads out.
    EXPECT_GT(FaceMean(levels->irradiance, 2), 1.1f * FaceMean(levels->irradiance, 3));
    const auto peak = [](const CubeLevel& cube) {
        return *std::max_element(cube.rgb.begin(), cube.rgb.end());
    };
    EXPECT_GT(peak(levels->specular.front()), 3.0f);
    EXPECT_LT(peak(levels->specular.back()), peak(levels->specular.front()) * 0.8f);
}

void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The asset is checked at load from the picture's header alone; a picture of another layout is a
// content error naming the file, and one that is damaged after the check gives a reason, not a crash.
TEST(EnvironmentMapTest, TheAssetIsCheckedAtLoadAndDecodedOnFirstUse) {
    const auto root =
        std::filesystem::temp_directory_path() / ("ardeno-environment-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Environments");
    ImageData plain{64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(plain, &png));
    WriteFileBytes(root / "Environments/Plain.png", png);
    EnvironmentLevels levels;
    for (int k = 0; k < EnvironmentLevels::kSpecularLevels; ++k)
        levels.specular.push_back(Labelled(32 >> k, k));
    levels.irradiance = Labelled(2, 9);
    ASSERT_TRUE(EncodePng(EnvironmentToImage(levels), &png));
    WriteFileBytes(root / "Environments/Good.png", png);
    Resources::SetContentRoot(root);
    std::string error;
    EXPECT_FALSE(Resources::Load<EnvironmentMap>("Environments/Plain", &error));
    EXPECT_NE(error.find("Plain.png: not an environment picture"), std::string::npos) << error;
    const auto good = Resources::Load<EnvironmentMap>("Environments/Good", &error);
    ASSERT_TRUE(good) << error;
    WriteFileBytes(root / "Environments/Good.png", std::vector<uint8_t>(png.begin(), png.begin() + 100));
    EXPECT_FALSE(good->Levels(&error));
    EXPECT_NE(error.find("environment Environments/Good"), std::string::npos) << error;
    Resources::Clear();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ardeno
