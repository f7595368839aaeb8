// PNG decoding and encoding for the resource store, the renderer and tools. Decoding is the
// system's stb image library (built as a separate library, linked as stb): only PNG is accepted,
// other formats stb knows are refused by signature, and the size is checked from the header before
// decoding. Encoding writes RGBA rows unfiltered, compressed by libdeflate at a fast level: a
// screenshot takes a fifth of the time stb's writer takes, and the file comes out smaller (flat UI
// colours compress better unfiltered).
#include <cstring>
#include <limits>
#include <utility>

#include <libdeflate.h>
#include <stb/stb_image.h>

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

constexpr int kCompressionLevel = 2;

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>* out, const char (&type)[5], const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + size);
    PutBigEndian(out, libdeflate_crc32(0, out->data() + start, size + 4));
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
    // Each row is its filter byte (0, none) followed by its pixels.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> rows((row + 1) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        uint8_t* line = &rows[static_cast<size_t>(y) * (row + 1)];
        line[0] = 0;
        std::memcpy(line + 1, &image.rgba[static_cast<size_t>(y) * row], row);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kCompressionLevel);
    if (!compressor) return false;
    std::vector<uint8_t> data(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), data.data(), data.size());
    libdeflate_free_compressor(compressor);
    if (size == 0) return false;

    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(image.width >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(image.height >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA; compression, filter method and interlace stay 0
    out->clear();
    out->reserve(size + 64);
    out->insert(out->end(), kPngSignature, kPngSignature + sizeof kPngSignature);
    PutChunk(out, "IHDR", header, sizeof header);
    PutChunk(out, "IDAT", data.data(), size);
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace ardeno
