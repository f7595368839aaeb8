// Sprites: the PNG check at load (a walk of the chunks, nothing inflated) and the decode on first use.
#include "platform/sprite.h"

#include <vector>

#include "platform/file_io.h"
#include "platform/image_limits.h"
#include "platform/log.h"

namespace ardeno {

// Holds a sprite either with its pixels present or as a path plus an expected size; the first
// Image() call turns the second state into the first. ReadPngSize yields such a size without
// decoding, and Image() later holds the decoded pixels to it. The size members are declared before
// image_, so they are read from the argument before it is moved.
Sprite::Sprite(std::string name, ImageData image)
    : name_(std::move(name)), width_(image.width), height_(image.height), image_(std::move(image)) {}

Sprite::Sprite(std::string name, std::filesystem::path file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height) {}

const ImageData& Sprite::Image() const {
    if (image_) return *image_;
    std::string error;
    // An unreadable file is passed on as no bytes, so its result meets the same check below.
    auto decoded = DecodePng(ReadFileBytes(file_).value_or(std::vector<uint8_t>{}), &error);
    if (decoded && decoded->width == width_ && decoded->height == height_) {
        image_ = std::move(*decoded);
    } else {
        Log::Error("sprite " + name_ + ": " + (decoded ? "the file changed size" : error));
        // The placeholder is cached like real pixels, so later calls neither read the file nor log
        // again; Width() and Height() keep the expected size.
        image_ = ImageData{1, 1, {0, 0, 0, 0}};
    }
    return *image_;
}

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file, std::string* error) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) {
        *error = "cannot read the file";
        return std::nullopt;
    }
    const auto size = CheckPng(*bytes, error);
    if (!size) return std::nullopt;
    const auto [width, height] = *size;
    if (width > kMaxImageSide || height > kMaxImageSide) {
        *error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return std::nullopt;
    }
    if (auto refusal = DeclaredSizeRefusal(width, height)) {
        *error = "the PNG " + *refusal;
        return std::nullopt;
    }
    return size;
}

}  // namespace ardeno
