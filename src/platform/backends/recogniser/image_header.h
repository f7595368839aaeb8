// The size an encoded still image declares, read from its header without decoding it, so that the
// frame sources and the page database can refuse an oversized file before OpenCV allocates its
// pixels. Knows the kinds the frame sources accept: PNG, JPEG, BMP, PNM (P1 to P6), TIFF, WebP.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ardeno::recogniser {

struct DeclaredSize {
    int64_t width = 0, height = 0;
};

// The width and height the header gives; nothing when the bytes are none of the kinds above or
// the header is cut short or malformed.
std::optional<DeclaredSize> ReadDeclaredSize(std::span<const uint8_t> bytes);

// Nothing when the image may be decoded; otherwise the reason, without the file's name: "not an
// image of a kind this reads ..." or the size refusal of image_limits.h.
std::optional<std::string> DecodeRefusal(std::span<const uint8_t> bytes);

}  // namespace ardeno::recogniser
