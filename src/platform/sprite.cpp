// Sprites: the PNG header check at load and the decode on first use.
#include "platform/sprite.h"

#include <fstream>
#include <vector>

#include "platform/file_io.h"
#include "platform/log.h"

namespace ardeno {

namespace {
// Handles a PNG in two stages: ReadPngSize learns the size from the first 24 bytes, and Image()
// decodes the whole file when its pixels are first asked for, then keeps them. A decoded image
// must have the size the sprite was built with. Width() and Height() keep that size even when the
// pixels had to be replaced by the one-pixel fallback.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
}  // namespace

// Members are initialised in declaration order, so width_ and height_ read the image before image_
// moves it away; image_ must stay declared after them.
Sprite::Sprite(std::string name, ImageData image)
    : name_(std::move(name)), width_(image.width), height_(image.height), image_(std::move(image)) {}

Sprite::Sprite(std::string name, std::filesystem::path file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height) {}

const ImageData& Sprite::Image() const {
    if (image_) return *image_;
    std::string error;
    auto decoded = DecodePng(ReadFileBytes(file_).value_or(std::vector<uint8_t>{}), &error);
    if (decoded && decoded->width == width_ && decoded->height == height_) {
        image_ = std::move(*decoded);
    } else {
        Log::Error("sprite " + name_ + ": " + (decoded ? "the file changed size" : error));
        // The fallback is stored like a real image, so later calls return it without reading the
        // file or logging again.
        image_ = ImageData{1, 1, {0, 0, 0, 0}};
    }
    return *image_;
}

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file, std::string* error) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
    uint8_t header[24] = {};
    std::ifstream in(file, std::ios::binary);
    // A file that could not be opened fails here too.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        *error = "not a PNG file (too short)";
        return std::nullopt;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header) ||
        !std::equal(header + 12, header + 16, reinterpret_cast<const uint8_t*>("IHDR"))) {
        *error = "not a PNG file";
        return std::nullopt;
    }
    const uint32_t width = BigEndian(header + 16), height = BigEndian(header + 20);
    // Checked while still unsigned, before the casts to int.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        *error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace ardeno
