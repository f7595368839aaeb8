// Decoded pictures: 8-bit RGBA, rows top to bottom. The resource store decodes sprites and
// textures with DecodePng, the renderer uploads ImageData, and tools write PNG files with
// EncodePng. No third-party type appears here; images above kMaxImageSide on a side are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ardeno {

inline constexpr int kMaxImageSide = 8192;

struct ImageData {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG file of any colour type into RGBA. Nothing, with a one-line reason in *error,
// when the bytes are not a PNG, are corrupt, or the image is larger than kMaxImageSide a side.
std::optional<ImageData> DecodePng(std::span<const uint8_t> bytes, std::string* error);

// Checks a PNG file without inflating it: the signature, a sound IHDR first, every chunk inside
// the file with its checksum right, a palette where the colour type needs one, image data that
// opens with a valid zlib header, and IEND. The width and height from the header; nothing, with a
// one-line reason in *error, on the first fault. Start-up checks every sprite this way.
std::optional<std::pair<int, int>> CheckPng(std::span<const uint8_t> bytes, std::string* error);

// Encodes an RGBA image as PNG into *out. False when the image is empty, too large, or its pixel
// buffer does not hold width * height * 4 bytes.
bool EncodePng(const ImageData& image, std::vector<uint8_t>* out);

}  // namespace ardeno
