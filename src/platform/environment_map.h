// Prefiltered environment light for image-based lighting: the light around a scene as cube maps,
// one per roughness level (level k prefiltered for a perceptual roughness of k / (levels - 1)),
// and a small cube of its diffuse irradiance (already divided by pi: a white diffuse surface
// facing n shows Irradiance(n)). Made offline by the studio generator and stored in content as
// one RGBE picture (content/<path>.png, resource path "Environments/Studio"); nothing is filtered
// at run time. Like a sprite, the asset is checked whole at load (its layout from the header,
// nothing inflated) and decoded on first use, the renderer's upload. No graphics library's types.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_data.h"

namespace ardeno {

// The environment that lights every 3D view; checked with the content at start-up.
inline constexpr const char* kStudioEnvironment = "Environments/Studio";

// One cube map: six square faces in the order +x, -x, +y, -y, +z, -z, each size * size texels of
// linear RGB, rows in the order the cube-map convention takes them (t = 0 first).
struct CubeLevel {
    int size = 0;
    std::vector<float> rgb;  // 6 * size * size * 3 floats
};

struct EnvironmentLevels {
    static constexpr int kSpecularLevels = 6;  // face sizes S, S/2, ... S/32
    static constexpr int kFaceCount = 6;
    std::vector<CubeLevel> specular;
    CubeLevel irradiance;
};

class EnvironmentMap {
public:
    // The environment of a picture file whose header gave a sound layout.
    EnvironmentMap(std::string name, std::filesystem::path file)
        : name_(std::move(name)), file_(std::move(file)) {}

    const std::string& Name() const { return name_; }
    // The levels, decoded on first use; nullptr, with the reason in *error, when the file can no
    // longer be decoded (it changed since the start-up check).
    const EnvironmentLevels* Levels(std::string* error) const;

private:
    std::string name_;
    std::filesystem::path file_;
    mutable std::optional<EnvironmentLevels> levels_;
};

// Shared exponent colour: red, green and blue mantissas and one exponent byte (128 for 2^0).
std::array<uint8_t, 4> EncodeRgbe(float r, float g, float b);
std::array<float, 3> DecodeRgbe(const uint8_t* rgbe);

// The picture's layout: 6 * S wide; the specular levels stacked from the top (level k is S >> k
// rows, its faces side by side, each S >> k wide), then the irradiance cube (S / 16). S is a power
// of two from 32 to 1024, so the picture is S * 65 / 32 rows. Nothing when a picture of that size
// has the layout, else the reason.
std::optional<std::string> EnvironmentLayoutFault(int width, int height);
ImageData EnvironmentToImage(const EnvironmentLevels& levels);
// Nothing, with a one-line reason in *error, when the picture does not have the layout.
std::optional<EnvironmentLevels> EnvironmentFromImage(const ImageData& image, std::string* error);

}  // namespace ardeno
