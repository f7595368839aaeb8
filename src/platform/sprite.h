// Sprites: images (RGBA8) shared as assets, addressed by resource path ("Sprites/Logo"). A sprite
// read from content is checked whole at load (chunks and checksums, nothing inflated), knows its
// size from the file's header and decodes its pixels on first use (the renderer's upload), so
// that checking content at start-up decodes nothing; headless runs without screenshots never
// decode at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_data.h"

namespace ardeno {

class Sprite {
public:
    // A sprite with its pixels at hand.
    Sprite(std::string name, ImageData image);
    // A sprite of a PNG file whose header gave its size; decoded on first use.
    Sprite(std::string name, std::filesystem::path file, int width, int height);

    const std::string& Name() const { return name_; }
    // The pixels; a file that can no longer be decoded gives one transparent pixel (and one
    // error line) rather than failing the frame.
    const ImageData& Image() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Renderer-owned texture id; 0 until uploaded.
    mutable unsigned textureId = 0;
    // The image's smaller levels (half its size down to 1x1), when a renderer had them made ahead
    // of the upload on another thread; the upload takes them. Empty otherwise.
    mutable std::vector<std::vector<uint8_t>> readyLevels;

private:
    std::string name_;
    std::filesystem::path file_;
    int width_ = 0, height_ = 0;
    mutable std::optional<ImageData> image_;
};

// The width and height of a PNG file that passes CheckPng and kMaxImageSide; nothing, with a
// one-line reason in *error, when the file cannot be read, is no sound PNG, or is too large.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file, std::string* error);

}  // namespace ardeno
