// Header readers per image kind: each walks only as far as the first size field it needs and
// checks every offset against the bytes it was given.
#include "platform/backends/recogniser/image_header.h"

#include <cctype>
#include <cstring>

#include "platform/image_limits.h"

namespace ardeno::recogniser {

namespace {

using Bytes = std::span<const uint8_t>;

// None of these readers checks bounds; the caller must have made sure that the bytes from `at` on
// exist.
uint32_t Big16(Bytes b, size_t at) {
    return uint32_t{b[at]} << 8 | b[at + 1];
}
uint32_t Big32(Bytes b, size_t at) {
    return Big16(b, at) << 16 | Big16(b, at + 2);
}
uint32_t Little16(Bytes b, size_t at) {
    return uint32_t{b[at + 1]} << 8 | b[at];
}
uint32_t Little24(Bytes b, size_t at) {
    return uint32_t{b[at + 2]} << 16 | Little16(b, at);
}
uint32_t Little32(Bytes b, size_t at) {
    return Little16(b, at + 2) << 16 | Little16(b, at);
}
template <size_t N>
bool Starts(Bytes b, const char (&text)[N], size_t at = 0) {
    // N counts the literal's closing NUL, so N - 1 bytes are compared. A NUL written inside the
    // literal still counts: "II*\0" compares four bytes.
    return b.size() >= at + N - 1 && std::memcmp(b.data() + at, text, N - 1) == 0;
}

std::optional<DeclaredSize> Png(Bytes b) {
    // The signature takes 8 bytes and the chunk length 4, which puts the chunk name at 12, the
    // width at 16 and the height at 20, ending at 24.
    if (b.size() < 24 || !Starts(b, "IHDR", 12)) return std::nullopt;
    return DeclaredSize{Big32(b, 16), Big32(b, 20)};
}

// Segments up to the first start-of-frame marker, which holds the height and then the width.
std::optional<DeclaredSize> Jpeg(Bytes b) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        // Steps one byte only, so that the second 0xFF is looked at again as the possible start of
        // the marker.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const size_t length = Big16(b, at + 2);
        // C4, C8 and CC lie in the same range but do not start a frame, so they are skipped like
        // other segments.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // The 7 covers the length field itself (2), the sample precision (1), the height (2)
            // and the width (2); the width ends at `at` + 9.
            if (length < 7 || at + 9 > b.size()) return std::nullopt;
            return DeclaredSize{Big16(b, at + 7), Big16(b, at + 5)};
        }
        if (length < 2) return std::nullopt;
        // The length includes its own two bytes but not the marker's: a length of 16 moves on by
        // 18.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<DeclaredSize> Bmp(Bytes b) {
    if (b.size() < 26) return std::nullopt;
    const uint32_t header = Little32(b, 14);
    // The old 12-byte header stores both sizes in 16 bits; the later ones use 32.
    if (header == 12) return DeclaredSize{Little16(b, 18), Little16(b, 20)};
    // The height is negative for rows stored top first.
    const int64_t height = static_cast<int32_t>(Little32(b, 22));
    // Negated in 64 bits, since -2147483648 has no positive counterpart in 32.
    return DeclaredSize{static_cast<int32_t>(Little32(b, 18)), height < 0 ? -height : height};
}

// "P1" to "P6", then the width and the height as decimal text, with blanks and # comments between.
std::optional<DeclaredSize> Pnm(Bytes b) {
    size_t at = 2;
    int64_t values[2] = {0, 0};
    for (int64_t& value : values) {
        while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
            // Stops at the newline, which the outer loop then skips as a blank.
            if (b[at] == '#')
                while (at < b.size() && b[at] != '\n') ++at;
            else
                ++at;
        }
        if (at >= b.size() || !std::isdigit(b[at])) return std::nullopt;
        for (; at < b.size() && std::isdigit(b[at]); ++at) {
            value = value * 10 + (b[at] - '0');
            // Checked after each digit, so a long run of digits is refused well before the 64-bit
            // value could overflow.
            if (value > (int64_t{1} << 40)) return std::nullopt;
        }
    }
    return DeclaredSize{values[0], values[1]};
}

// The first image directory's width (tag 256) and length (tag 257), short or long.
std::optional<DeclaredSize> Tiff(Bytes b) {
    if (b.size() < 8) return std::nullopt;
    // ReadDeclaredSize lets only "II" and "MM" files through, so anything but 'I' means
    // big-endian.
    const bool little = b[0] == 'I';
    auto u16 = [&](size_t at) { return little ? Little16(b, at) : Big16(b, at); };
    auto u32 = [&](size_t at) { return little ? Little32(b, at) : Big32(b, at); };
    const size_t directory = u32(4);
    if (directory + 2 > b.size()) return std::nullopt;
    const size_t entries = u16(directory);
    // -1 marks a tag not met yet; both must be found before a size is returned.
    int64_t width = -1, height = -1;
    for (size_t i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow the 2-byte count, so the second one starts at `directory` +
        // 14.
        const size_t entry = directory + 2 + 12 * i;
        if (entry + 12 > b.size()) return std::nullopt;
        const uint32_t tag = u16(entry), type = u16(entry + 2);
        if (tag != 256 && tag != 257) continue;
        if (type != 3 && type != 4) return std::nullopt;
        // A short fills the first two bytes of the 4-byte value field. Read as a long in a
        // big-endian file, 640 would come out as 640 * 65536.
        const int64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        (tag == 256 ? width : height) = value;
    }
    if (width < 0 || height < 0) return std::nullopt;
    return DeclaredSize{width, height};
}

// The first chunk after "WEBP": lossy (VP8), lossless (VP8L) or extended (VP8X, the canvas size).
std::optional<DeclaredSize> Webp(Bytes b) {
    // 30 bytes cover the furthest field read below, whether the 3 bytes at 27 or the 2 at 28.
    if (b.size() < 30) return std::nullopt;
    if (Starts(b, "VP8X", 12)) return DeclaredSize{1 + Little24(b, 24), 1 + Little24(b, 27)};
    if (Starts(b, "VP8L", 12)) {
        if (b[20] != 0x2F) return std::nullopt;
        const uint32_t bits = Little32(b, 21);
        // Two 14-bit fields, each holding the size less one: 639 in the low bits means a width of
        // 640.
        return DeclaredSize{1 + (bits & 0x3FFF), 1 + ((bits >> 14) & 0x3FFF)};
    }
    if (Starts(b, "VP8 ", 12)) {
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return std::nullopt;
        // The top two bits of each field are a scaling hint, not part of the size.
        return DeclaredSize{Little16(b, 26) & 0x3FFF, Little16(b, 28) & 0x3FFF};
    }
    return std::nullopt;
}

}  // namespace

// The signature picks the reader, and the readers rely on it: Jpeg and Pnm start at offset 2
// without looking back, and Tiff takes its byte order from the first byte.
std::optional<DeclaredSize> ReadDeclaredSize(std::span<const uint8_t> b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return Png(b);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Jpeg(b);
    if (Starts(b, "BM")) return Bmp(b);
    if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && std::isspace(b[2])) return Pnm(b);
    if (Starts(b, "II*\0") || Starts(b, "MM\0*")) return Tiff(b);
    if (Starts(b, "RIFF") && Starts(b, "WEBP", 8)) return Webp(b);
    return std::nullopt;
}

std::optional<std::string> DecodeRefusal(std::span<const uint8_t> bytes) {
    const std::optional<DeclaredSize> size = ReadDeclaredSize(bytes);
    if (!size) return std::string("not an image of a kind this reads (PNG, JPEG, BMP, PNM, TIFF, WebP)");
    return DeclaredSizeRefusal(size->width, size->height);
}

}  // namespace ardeno::recogniser
