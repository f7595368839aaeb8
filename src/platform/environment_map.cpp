// Environment maps: the RGBE encoding, the picture layout, and the reader of environment assets.
#include "platform/environment_map.h"

#include <algorithm>
#include <cmath>

#include "platform/content_loader.h"
#include "platform/file_io.h"
#include "platform/resources.h"
#include "platform/sprite.h"

namespace ardeno {

namespace {

// Limits for the edge of the largest cube face, in texels.
constexpr int kMinFace = 32, kMaxFace = 1024;

int IrradianceSize(int faceSize) {
    return faceSize / 16;
}

// Room for the stacked bands. For a face of 32, six halving levels take 32 + 16 + 8 + 4 + 2 + 1 =
// 63 rows and the irradiance 2 more, which makes 65.
int AtlasHeight(int faceSize) {
    return faceSize * 65 / 32;
}

// Visits one cube's texels in the picture (bands of faces side by side) and in a level's floats.
template <typename Visit>
void ForEachTexel(int size, int top, Visit visit) {
    // The picture puts faces side by side, while the floats hold one whole face after another.
    // With size 32, face 1, y 2 and x 3, the picture position is (35, top + 2) and the float index
    // is ((32 + 2) * 32 + 3) * 3 = 3273.
    for (int face = 0; face < EnvironmentLevels::kFaceCount; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                visit(face * size + x, top + y, ((static_cast<size_t>(face) * size + y) * size + x) * 3);
}

// Checks only the picture's size, so a wrong layout is reported at loading while the pixels wait
// until Levels is called. The error pointer must not be null, as it is written without a test.
std::shared_ptr<void> ReadEnvironment(const std::filesystem::path& file, std::string_view path,
                                      std::string* error) {
    const std::string shown = ContentLoader::ShownName(file);
    const auto size = ReadPngSize(file, error);
    if (!size) return *error = shown + ": " + *error, nullptr;
    if (auto fault = EnvironmentLayoutFault(size->first, size->second))
        return *error = shown + ": " + *fault, nullptr;
    return std::make_shared<EnvironmentMap>(std::string(path), file);
}

// The variable exists for its initialiser, which registers the reader during static
// initialisation.
[[maybe_unused]] const bool kRegistered = [] {
    Resources::RegisterAssetKind(typeid(EnvironmentMap), ".png", ReadEnvironment);
    Resources::CheckAtStart<EnvironmentMap>({kStudioEnvironment});
    return true;
}();

}  // namespace

// Decodes on first use and keeps the result, so the returned pointer refers to storage inside this
// map. A failure is not kept, and the next call reads the file again. The error pointer must not
// be null.
const EnvironmentLevels* EnvironmentMap::Levels(std::string* error) const {
    if (levels_) return &*levels_;
    auto image = DecodePng(ReadFileBytes(file_).value_or(std::vector<uint8_t>{}), error);
    if (image) levels_ = EnvironmentFromImage(*image, error);
    if (!levels_) *error = "environment " + name_ + ": " + *error;
    return levels_ ? &*levels_ : nullptr;
}

// The channels share the exponent of the largest one. For (1, 0.5, 0) frexp gives 0.5 and exponent
// 1, so the scale is 128 and the bytes are 128, 64, 0 and 129. Negative channels become 0.
std::array<uint8_t, 4> EncodeRgbe(float r, float g, float b) {
    const float high = std::max({r, g, b, 0.0f});
    // The negated comparison also catches a NaN maximum. The lower bound keeps the exponent byte
    // above 0, which is reserved for black.
    if (!(high >= 1e-32f) || !std::isfinite(high)) return {0, 0, 0, 0};
    int exponent = 0;
    // Above 1e30 the brightness is capped, but dividing by the uncapped maximum keeps the ratios
    // between channels.
    const float mantissa = std::frexp(std::min(high, 1e30f), &exponent);
    const float scale = mantissa * 256.0f / high;
    const auto byte = [&](float c) { return static_cast<uint8_t>(std::clamp(c * scale, 0.0f, 255.0f)); };
    return {byte(r), byte(g), byte(b), static_cast<uint8_t>(exponent + 128)};
}

std::array<float, 3> DecodeRgbe(const uint8_t* rgbe) {
    if (rgbe[3] == 0) return {0, 0, 0};
    // The further 8 undoes the factor of 256 in the encoder. Adding a half picks the middle of the
    // step that truncation left: byte 128 with exponent 129 gives 128.5 / 128, about 1.004.
    const float scale = std::ldexp(1.0f, int{rgbe[3]} - 128 - 8);
    return {(rgbe[0] + 0.5f) * scale, (rgbe[1] + 0.5f) * scale, (rgbe[2] + 0.5f) * scale};
}

std::optional<std::string> EnvironmentLayoutFault(int width, int height) {
    const int face = width / EnvironmentLevels::kFaceCount;
    const bool powerOfTwo = face > 0 && (face & (face - 1)) == 0;
    // The remainder test is needed because the division rounds down: a width of 193 would also
    // give a face of 32. The smallest accepted picture is 192 by 65.
    if (width % EnvironmentLevels::kFaceCount == 0 && powerOfTwo && face >= kMinFace && face <= kMaxFace &&
        height == AtlasHeight(face))
        return std::nullopt;
    return "not an environment picture: expected 6 * S by S * 65 / 32 pixels for a face size S, a power of "
           "two from 32 to 1024; found " +
           std::to_string(width) + " by " + std::to_string(height);
}

// Stacks the specular levels from the top, largest first, with the irradiance last. The height
// follows from the first level alone, so the levels must halve in size and fill exactly that
// height. Texels beside the narrower bands stay zero.
ImageData EnvironmentToImage(const EnvironmentLevels& levels) {
    ImageData image;
    if (levels.specular.empty()) return image;
    const int face = levels.specular[0].size;
    image.width = face * EnvironmentLevels::kFaceCount;
    image.height = AtlasHeight(face);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const auto put = [&](const CubeLevel& level, int top) {
        ForEachTexel(level.size, top, [&](int x, int y, size_t at) {
            const auto rgbe = EncodeRgbe(level.rgb[at], level.rgb[at + 1], level.rgb[at + 2]);
            std::copy(rgbe.begin(), rgbe.end(), &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]);
        });
    };
    int top = 0;
    for (const CubeLevel& level : levels.specular) {
        put(level, top);
        top += level.size;
    }
    put(levels.irradiance, top);
    return image;
}

std::optional<EnvironmentLevels> EnvironmentFromImage(const ImageData& image, std::string* error) {
    if (auto fault = EnvironmentLayoutFault(image.width, image.height)) return *error = *fault, std::nullopt;
    // The size fields alone do not show that the buffer is long enough for the reads below.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return *error = "the picture's pixels do not fill its size", std::nullopt;
    const int face = image.width / EnvironmentLevels::kFaceCount;
    const auto take = [&](int size, int top) {
        CubeLevel level{
            size, std::vector<float>(static_cast<size_t>(EnvironmentLevels::kFaceCount) * size * size * 3)};
        ForEachTexel(size, top, [&](int x, int y, size_t at) {
            const auto c = DecodeRgbe(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]);
            std::copy(c.begin(), c.end(), &level.rgb[at]);
        });
        return level;
    };
    EnvironmentLevels levels;
    int top = 0;
    for (int k = 0; k < EnvironmentLevels::kSpecularLevels; ++k) {
        // Must take the bands in the order EnvironmentToImage writes them; for a face of 32 the
        // second level has size 16 and starts at row 32.
        levels.specular.push_back(take(face >> k, top));
        top += face >> k;
    }
    levels.irradiance = take(IrradianceSize(face), top);
    return levels;
}

}  // namespace ardeno
