// The largest image any decoder of the project takes: the resource store's PNG path, the frame
// sources (still images, videos, cameras) and the page files. A file or stream that declares a
// larger size is refused from its header, before any pixel is decoded, so that a small file can
// never make a decoder take the machine's memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ardeno {

inline constexpr int64_t kMaxDecodedSide = 16384;
inline constexpr int64_t kMaxDecodedPixels = 64'000'000;

// Nothing when an image of this declared size may be decoded; otherwise why not, in a few words
// for a message that names the file ("declares 30000x30000 pixels, more than ...").
inline std::optional<std::string> DeclaredSizeRefusal(int64_t width, int64_t height) {
    if (width < 1 || height < 1)
        return "declares " + std::to_string(width) + "x" + std::to_string(height) + " pixels, an empty image";
    if (width <= kMaxDecodedSide && height <= kMaxDecodedSide && width * height <= kMaxDecodedPixels)
        return std::nullopt;
    return "declares " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than the 16384 a side and 64 megapixels an image may have";
}

}  // namespace ardeno
