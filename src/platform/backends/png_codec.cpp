// PNG checking, decoding and encoding for the resource store, the renderer and tools. The check
// walks the chunks and their checksums (libdeflate's CRC-32) without inflating. Only PNG is accepted:
// other formats stb knows are refused by signature, and the size is checked from the header before
// decoding (kMaxImageSide a side and the pixel limit of image_limits.h). The plain layouts (8-bit
// grey, grey and alpha, RGB, RGBA; not interlaced, no transparency chunk) are inflated by
// libdeflate and unfiltered here, at about twice stb's speed; every other layout, and any file this
// path does not take, goes to the system's stb image library (built as a separate library, linked
// as stb), which also gives the reasons. Encoding writes RGBA rows unfiltered, compressed by
// libdeflate at a fast level: a screenshot takes a fifth of the time stb's writer takes, and the
// file comes out smaller (flat UI colours compress better unfiltered).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include <libdeflate.h>
#include <stb/stb_image.h>

#include "platform/image_data.h"
#include "platform/image_limits.h"

namespace ardeno {

namespace {

// The eight bytes that open a PNG file. Chunks begin right after them, so an offset equal to this
// array's size marks the first chunk in both chunk walks below.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returning nullopt_t lets a caller refuse in a single return statement whatever optional type it
// yields. A null error pointer is allowed and drops the reason.
std::nullopt_t Refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// stb keeps the reason of its latest failure, so this has to be called straight after the stb call
// that failed, before another one replaces the text.
std::string StbReason() {
    const char* reason = stbi_failure_reason();
    return std::string("corrupt PNG: ") + (reason ? reason : "unknown fault");
}

// A libdeflate level, where higher numbers trade speed for size. Changing it alters the file's
// size and the time taken, not the pixels that come back.
constexpr int kCompressionLevel = 2;

// PNG stores its integers most significant byte first: 13 is appended as 0, 0, 0, 13.
void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>* out, const char (&type)[5], const uint8_t* data, size_t size) {
    // The length counts the data alone, without the type or the checksum, so an empty chunk still
    // takes 12 bytes in the file.
    PutBigEndian(out, static_cast<uint32_t>(size));
    // The checksum starts at the type, after the length. The start is kept as an offset because
    // the inserts below may reallocate the vector and would leave a pointer dangling. For the same
    // reason the data must not lie inside the output vector.
    const size_t start = out->size();
    // The type arrives as a string literal of four letters and a terminator; stopping at four
    // leaves the terminator out.
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + size);
    PutBigEndian(out, libdeflate_crc32(0, out->data() + start, size + 4));
}

// Needs four readable bytes at p. Each byte is widened to unsigned before its shift, since a top
// byte of 0x80 or more would otherwise be shifted into the sign bit of an int.
uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left (a), up (b) and corner (c) lies nearest to a + b - c. With a = 10, b =
// 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6, so 20 is returned. Ties go to a,
// then b, then c; the format fixes that order, and another one would decode wrong pixels.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the rows' filters in place: each row is its filter byte followed by `stride` bytes.
bool Unfilter(uint8_t* rows, int height, size_t stride, int bpp) {
    // Null for the top row, where the filters count the missing row above as zeros.
    const uint8_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t* line = rows + static_cast<size_t>(y) * (stride + 1);
        const uint8_t filter = line[0];
        uint8_t* x = line + 1;
        // Filters work on bytes, and "left" means the same channel of the pixel before, so the
        // distance back is the bytes per pixel. One byte per channel is assumed, which holds
        // because the caller takes depth 8 alone.
        const size_t n = stride, b = static_cast<size_t>(bpp);
        switch (filter) {
            case 0:
                break;
            case 1:
                // Starts at the second pixel: the first has no left neighbour and is stored as it
                // is. Going left to right matters, as each step adds a byte that has already been
                // restored.
                for (size_t i = b; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + x[i - b]);
                break;
            case 2:
                // On the top row there is nothing to add, so its bytes are final already.
                if (previous)
                    for (size_t i = 0; i < n; ++i) x[i] = static_cast<uint8_t>(x[i] + previous[i]);
                break;
            case 3:
                for (size_t i = 0; i < n; ++i) {
                    const int left = i >= b ? x[i - b] : 0, up = previous ? previous[i] : 0;
                    // The sum is formed as an int, so it keeps its ninth bit before halving: left
                    // 200 and up 101 give 301, then 150, and a stored 10 becomes 160. The final
                    // addition wraps modulo 256, as the format requires.
                    x[i] = static_cast<uint8_t>(x[i] + ((left + up) >> 1));
                }
                break;
            case 4:
                for (size_t i = 0; i < n; ++i) {
                    const int left = i >= b ? x[i - b] : 0, up = previous ? previous[i] : 0;
                    const int corner = previous && i >= b ? previous[i - b] : 0;
                    x[i] = static_cast<uint8_t>(x[i] + Paeth(left, up, corner));
                }
                break;
            default:
                return false;
        }
        // The next row's filters refer to restored bytes, so this points at the row just undone,
        // past its filter byte.
        previous = x;
    }
    return true;
}

// The plain layouts' fast path; nothing when the file is of another layout or not sound (stb then
// decodes it or says what is wrong).
std::optional<ImageData> DecodePlain(std::span<const uint8_t> bytes) {
    size_t at = sizeof kPngSignature;
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> compressed;
    bool ended = false;
    // An empty chunk takes 12 bytes: length, type and checksum. Having that many left also keeps
    // the subtraction in the size check below from wrapping round.
    while (!ended && at + 12 <= bytes.size()) {
        const uint32_t size = BigEndian(&bytes[at]);
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        if (size > bytes.size() - at - 12) return std::nullopt;
        const bool first = at == sizeof kPngSignature;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // Being first is part of the test, so a second IHDR cannot change the size or layout
            // once data has been collected.
            if (!first || size != 13) return std::nullopt;
            // A value beyond the int range turns negative here and is caught by the range test
            // after the loop.
            width = static_cast<int>(BigEndian(data));
            height = static_cast<int>(BigEndian(data + 4));
            const uint8_t depth = data[8], colour = data[9];
            // Maps the colour type to its channel count. Palette images (type 3) and undefined
            // types give 0, which hands the file to stb.
            channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return std::nullopt;
        } else if (first) {
            return std::nullopt;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The image data is one zlib stream that may be cut at any byte into several IDAT
            // chunks, so the pieces are joined before inflating.
            compressed.insert(compressed.end(), data, data + size);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // This chunk makes a colour transparent, which the expansion below does not do: it
            // would give those pixels alpha 255.
            return std::nullopt;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + size;
    }
    if (!ended || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return std::nullopt;

    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // One extra byte per row for its filter: an RGB image 100 pixels wide has a stride of 300 and
    // takes 301 bytes a row.
    std::vector<uint8_t> rows((stride + 1) * static_cast<size_t>(height));
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (!decompressor) return std::nullopt;
    // With no pointer for the actual size, libdeflate reports success only if the output fills the
    // buffer exactly, so a stream with too few or too many rows fails here.
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor, compressed.data(), compressed.size(), rows.data(), rows.size(), nullptr);
    // Freed before the result is looked at, so the failure return below does not leak it.
    libdeflate_free_decompressor(decompressor);
    if (result != LIBDEFLATE_SUCCESS || !Unfilter(rows.data(), height, stride, channels)) return std::nullopt;

    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = image.rgba.data();
    for (int y = 0; y < height; ++y) {
        // Skips the row's filter byte, which Unfilter leaves in place.
        const uint8_t* in = &rows[static_cast<size_t>(y) * (stride + 1) + 1];
        if (channels == 4) {
            std::memcpy(out, in, stride);
            out += stride;
            continue;
        }
        for (int x = 0; x < width; ++x, in += channels, out += 4) {
            // Grey is copied into all three colours, and alpha is 255 unless the file has its own:
            // grey 90 becomes 90, 90, 90, 255, and grey 90 with alpha 40 becomes 90, 90, 90, 40.
            const bool grey = channels <= 2;
            out[0] = in[0];
            out[1] = grey ? in[0] : in[1];
            out[2] = grey ? in[0] : in[2];
            out[3] = channels == 2 ? in[1] : 255;
        }
    }
    return image;
}

// The bit depths each colour type allows.
bool SoundDepth(uint8_t colour, uint8_t depth) {
    switch (colour) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

// Returns the width and height when the chunks are sound, without decoding a pixel. The side and
// pixel limits are not applied here; DecodePng applies them.
std::optional<std::pair<int, int>> CheckPng(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        return Refuse(error, "not a PNG file");
    uint32_t width = 0, height = 0;
    uint8_t colour = 0;
    bool palette = false, ended = false;
    uint8_t zlib[2] = {};
    size_t zlibBytes = 0;
    for (size_t at = sizeof kPngSignature; !ended;) {
        // The offset never passes the end, because each step forward has been checked against the
        // bytes left, so this subtraction cannot wrap.
        if (bytes.size() - at < 12)
            return Refuse(error, "truncated PNG: the file ends before its IEND chunk");
        const uint32_t size = BigEndian(&bytes[at]);
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        std::string name(reinterpret_cast<const char*>(type), 4);
        for (char& c : name)
            if (!std::isalpha(static_cast<unsigned char>(c))) c = '?';  // reasons stay one printable line
        if (size > bytes.size() - at - 12)
            return Refuse(error, "truncated PNG: chunk " + name + " runs past the end");
        // The checksum covers the four type bytes and the data, not the length, and is stored
        // right after the data.
        if (libdeflate_crc32(0, type, size + 4) != BigEndian(data + size))
            return Refuse(error, "corrupt PNG: chunk " + name + " fails its checksum");
        const bool first = at == sizeof kPngSignature;
        // One comparison covers both faults: a first chunk that is not IHDR, and an IHDR that
        // comes later.
        if (first != (name == "IHDR")) return Refuse(error, "corrupt PNG: IHDR is not the first chunk");
        if (name == "IHDR") {
            width = BigEndian(data);
            height = BigEndian(data + 4);
            colour = data[9];
            // Capping both sides at the largest int keeps the casts in the return value exact.
            if (size != 13 || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
                !SoundDepth(colour, data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1)
                return Refuse(error, "corrupt PNG: unsound IHDR header");
        } else if (name == "PLTE") {
            palette = true;
        } else if (name == "IDAT") {
            if (colour == 3 && !palette) return Refuse(error, "corrupt PNG: image data before its palette");
            // Keeps the first two bytes of the joined stream. They are gathered one at a time
            // because an IDAT chunk may be empty or hold a single byte.
            for (uint32_t i = 0; i < size && zlibBytes < 2; ++i) zlib[zlibBytes++] = data[i];
        } else if (name == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            // Bit 0x20 of the first letter is clear for a capital, which marks a chunk a decoder
            // must understand. Lower-case chunks such as tEXt are optional and are passed over.
            return Refuse(error, "corrupt PNG: unknown critical chunk " + name);
        }
        at += 12 + size;
    }
    if (zlibBytes < 2) return Refuse(error, "corrupt PNG: no image data");
    // The zlib header: method 8 (deflate), a window of at most 32 KiB, both bytes together
    // divisible by 31, and no preset dictionary. For example 0x78 0x9C passes, as 0x789C is 30876,
    // or 31 times 996.
    if ((zlib[0] & 0x0F) != 8 || (zlib[0] >> 4) > 7 || (zlib[0] << 8 | zlib[1]) % 31 != 0 || (zlib[1] & 0x20))
        return Refuse(error, "corrupt PNG: the image data is no zlib stream");
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

std::optional<ImageData> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        return Refuse(error, "not a PNG file");
    }
    // stb takes the length as an int, so a larger file could not be passed on whole.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Refuse(error, "PNG file too large");
    const int length = static_cast<int>(bytes.size());

    int width = 0, height = 0, channels = 0;
    // Reads the header without decoding pixels, so the limits below are applied before any pixel
    // buffer is allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return Refuse(error, StbReason());
    }
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return Refuse(
            error, "PNG larger than " + std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide));
    }
    if (auto refusal = DeclaredSizeRefusal(width, height)) return Refuse(error, "PNG " + *refusal);
    // An empty result is not yet an error: the file may just have another layout, so stb gets it
    // next and supplies the reason if it fails too.
    if (auto plain = DecodePlain(bytes)) return plain;
    // The final 4 asks stb for RGBA whatever the file holds; channels receives the file's own
    // count and is not used afterwards.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return Refuse(error, StbReason());

    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The buffer belongs to stb and has to go back through its own free function, once the pixels
    // are copied.
    stbi_image_free(pixels);
    return image;
}

bool EncodePng(const ImageData& image, std::vector<uint8_t>* out) {
    if (!out || image.width < 1 || image.height < 1 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide) {
        return false;
    }
    // The row copies below rely on this exact size; a shorter buffer would be read past its end.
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
    // The bound is the worst case for this compressor and input size, so the output always has
    // room.
    std::vector<uint8_t> data(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), data.data(), data.size());
    libdeflate_free_compressor(compressor);
    // libdeflate returns 0 when the result does not fit. The output vector has not been touched
    // yet, so a failed encode leaves the caller's contents alone.
    if (size == 0) return false;

    uint8_t header[13] = {};
    // Writes both sides most significant byte first: a width of 800 becomes 0, 0, 3, 32.
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(image.width >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(image.height >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA; compression, filter method and interlace stay 0
    out->clear();
    // The signature, the 13 header bytes and three chunk frames of 12 bytes come to 57, so 64
    // spares a reallocation.
    out->reserve(size + 64);
    out->insert(out->end(), kPngSignature, kPngSignature + sizeof kPngSignature);
    PutChunk(out, "IHDR", header, sizeof header);
    PutChunk(out, "IDAT", data.data(), size);
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace ardeno
