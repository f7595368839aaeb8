// Minimal PNG encoder (8-bit RGB, uncompressed deflate blocks) for the generator's previews.
// Used by the previewer only; returns an error message instead of throwing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ardeno::cargen {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row-major, 3 bytes per pixel
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3, 0) {}
};

// Returns an empty string on success, otherwise the error message.
std::string WritePng(const Image& image, const std::string& path);

}  // namespace ardeno::cargen
