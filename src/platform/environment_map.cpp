// Environment maps: the RGBE encoding, the picture layout, and the reader of environment assets.
#include "platform/environment_map.h"

#include <algorithm>
#include <cmath>

#include "platform/content_loader.h"
#include "platform/file_io.h"
#include "platform/resources.h"

namespace ardeno {

namespace {

constexpr int kMinFace = 32, kMaxFace = 1024;

int IrradianceSize(int faceSize) {
    return faceSize / 16;
}

int AtlasHeight(int faceSize) {
    return faceSize * 65 / 32;
}

// Copies one cube between the picture (bands of faces side by side) and a level's floats.
template <typename Visit>
void ForEachTexel(int size, int top, Visit visit) {
    for (int face = 0; face < EnvironmentMap::kFaceCount; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                visit(face * size + x, top + y, ((static_cast<size_t>(face) * size + y) * size + x) * 3);
}

std::shared_ptr<void> ReadEnvironment(const std::filesystem::path& file, std::string_view path,
                                      std::string* error) {
    const std::string shown = ContentLoader::ShownName(file);
    auto bytes = ReadFileBytes(file);
    if (!bytes) return *error = shown + ": cannot read the file", nullptr;
    std::optional<ImageData> image = DecodePng(*bytes, error);
    if (!image) return *error = shown + ": " + *error, nullptr;
    auto environment = EnvironmentFromImage(*image, std::string(path), error);
    if (!environment) *error = shown + ": " + *error;
    return environment;
}

[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterAssetKind(typeid(EnvironmentMap), ".png", ReadEnvironment);
    Resources::CheckAtStart<EnvironmentMap>({kStudioEnvironment});
    return true;
}();

}  // namespace

std::array<uint8_t, 4> EncodeRgbe(float r, float g, float b) {
    const float high = std::max({r, g, b, 0.0f});
    if (!(high >= 1e-32f) || !std::isfinite(high)) return {0, 0, 0, 0};
    int exponent = 0;
    const float mantissa = std::frexp(std::min(high, 1e30f), &exponent);
    const float scale = mantissa * 256.0f / high;
    const auto byte = [&](float c) { return static_cast<uint8_t>(std::clamp(c * scale, 0.0f, 255.0f)); };
    return {byte(r), byte(g), byte(b), static_cast<uint8_t>(exponent + 128)};
}

std::array<float, 3> DecodeRgbe(const uint8_t* rgbe) {
    if (rgbe[3] == 0) return {0, 0, 0};
    const float scale = std::ldexp(1.0f, int{rgbe[3]} - 128 - 8);
    return {(rgbe[0] + 0.5f) * scale, (rgbe[1] + 0.5f) * scale, (rgbe[2] + 0.5f) * scale};
}

ImageData EnvironmentToImage(const std::vector<CubeLevel>& specular, const CubeLevel& irradiance) {
    ImageData image;
    if (specular.empty()) return image;
    const int face = specular[0].size;
    image.width = face * EnvironmentMap::kFaceCount;
    image.height = AtlasHeight(face);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const auto put = [&](const CubeLevel& level, int top) {
        ForEachTexel(level.size, top, [&](int x, int y, size_t at) {
            const auto rgbe = EncodeRgbe(level.rgb[at], level.rgb[at + 1], level.rgb[at + 2]);
            std::copy(rgbe.begin(), rgbe.end(), &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]);
        });
    };
    int top = 0;
    for (const CubeLevel& level : specular) {
        put(level, top);
        top += level.size;
    }
    put(irradiance, top);
    return image;
}

std::shared_ptr<EnvironmentMap> EnvironmentFromImage(const ImageData& image, std::string name,
                                                     std::string* error) {
    const int face = image.width / EnvironmentMap::kFaceCount;
    const bool powerOfTwo = face > 0 && (face & (face - 1)) == 0;
    if (image.width % EnvironmentMap::kFaceCount != 0 || !powerOfTwo || face < kMinFace || face > kMaxFace ||
        image.height != AtlasHeight(face) ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        *error =
            "not an environment picture: expected 6 * S by S * 65 / 32 pixels for a face size S, a power "
            "of two from 32 to 1024; found " +
            std::to_string(image.width) + " by " + std::to_string(image.height);
        return nullptr;
    }
    const auto take = [&](int size, int top) {
        CubeLevel level{
            size, std::vector<float>(static_cast<size_t>(EnvironmentMap::kFaceCount) * size * size * 3)};
        ForEachTexel(size, top, [&](int x, int y, size_t at) {
            const auto c = DecodeRgbe(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]);
            std::copy(c.begin(), c.end(), &level.rgb[at]);
        });
        return level;
    };
    std::vector<CubeLevel> specular;
    int top = 0;
    for (int k = 0; k < EnvironmentMap::kSpecularLevels; ++k) {
        specular.push_back(take(face >> k, top));
        top += face >> k;
    }
    CubeLevel irradiance = take(IrradianceSize(face), top);
    return std::make_shared<EnvironmentMap>(std::move(name), std::move(specular), std::move(irradiance));
}

}  // namespace ardeno
