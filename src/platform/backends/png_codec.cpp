// PNG decoding and encoding for the resource store, the renderer and tools, on the system's stb
// image library (built as a separate library, linked as stb). Only PNG is accepted: other formats
// stb knows are refused by signature, and the size is checked from the header before decoding.
#include <cstring>
#include <limits>
#include <utility>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/image_data.h"

namespace ardeno {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::nullopt_t Refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::string StbReason() {
    const char* reason = stbi_failure_reason();
    return std::string("corrupt PNG: ") + (reason ? reason : "unknown fault");
}

void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<ImageData> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        return Refuse(error, "not a PNG file");
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Refuse(error, "PNG file too large");
    const int length = static_cast<int>(bytes.size());

    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return Refuse(error, StbReason());
    }
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return Refuse(
            error, "PNG larger than " + std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide));
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return Refuse(error, StbReason());

    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

bool EncodePng(const ImageData& image, std::vector<uint8_t>* out) {
    if (!out || image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide) {
        return false;
    }
    if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    out->clear();
    return stbi_write_png_to_func(AppendToVector, out, image.width, image.height, 4, image.rgba.data(),
                                  image.width * 4) != 0;
}

}  // namespace ardeno
