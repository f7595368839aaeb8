// ardeno-image-compare [--max-differing PERCENT] ACTUAL.png REFERENCE.png: whether a rendered
// frame matches its reference within what separates two software rasterisers' runs of the same
// frame, and no further. A pixel differs when no pixel within one pixel of it in the other image is
// within 40 of it in every channel, checked both ways (so an edge that moved by a pixel or a
// rounding of the shading does not count, while a missing letter or a wrongly shaded surface does);
// at most 0.02 % of the pixels may differ, and the mean error over all channels stays at or below
// 2.5. --max-differing raises the share (at most 5 %) for a frame whose 3D content follows a live
// camera at its own pace, where the pose, and with it the reflections on paint and glass, settles
// only to a fraction of a pixel; a car missing or standing elsewhere still differs by far more.
// Exit 0 on a match, 1 with the figures otherwise, 2 when a file cannot be read or on a bad command
// line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_data.h"

namespace {

constexpr int kChannelTolerance = 40;
constexpr double kMaxDifferentShare = 0.02;  // per cent of the pixels
constexpr double kMaxMeanError = 2.5;

bool Read(const char* path, ardeno::ImageData* out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto image = ardeno::DecodePng(bytes, &error);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    *out = std::move(*image);
    return true;
}

bool Close(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(a[c]) - b[c]) > kChannelTolerance) return false;
    return true;
}

// Whether the pixel at x y of `image` has a close pixel within one pixel of x y in `other`.
bool HasCloseNeighbour(const ardeno::ImageData& image, const ardeno::ImageData& other, int x, int y) {
    const uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    for (int ny = std::max(0, y - 1); ny <= std::min(other.height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(other.width - 1, x + 1); ++nx)
            if (Close(pixel, &other.rgba[(static_cast<size_t>(ny) * other.width + nx) * 4])) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double maxDifferentShare = kMaxDifferentShare;
    if (argc == 5 && std::string(argv[1]) == "--max-differing") {
        char* end = nullptr;
        maxDifferentShare = std::strtod(argv[2], &end);
        if (*end != '\0' || !(maxDifferentShare >= kMaxDifferentShare && maxDifferentShare <= 5)) argc = 0;
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: ardeno-image-compare [--max-differing PERCENT] ACTUAL.png REFERENCE.png\n");
        return 2;
    }
    ardeno::ImageData actual, reference;
    if (!Read(argv[1], &actual) || !Read(argv[2], &reference)) return 2;
    if (actual.width != reference.width || actual.height != reference.height) {
        std::printf("%s: %dx%d, the reference is %dx%d\n", argv[1], actual.width, actual.height,
                    reference.width, reference.height);
        return 1;
    }
    const size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    size_t different = 0;
    double total = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * actual.width + x) * 4;
            for (int c = 0; c < 3; ++c)
                total += std::abs(static_cast<int>(actual.rgba[i + c]) - reference.rgba[i + c]);
            if (!Close(&actual.rgba[i], &reference.rgba[i]) &&
                (!HasCloseNeighbour(actual, reference, x, y) || !HasCloseNeighbour(reference, actual, x, y)))
                ++different;
        }
    }
    const double share = 100.0 * static_cast<double>(different) / static_cast<double>(pixels);
    const double mean = total / (static_cast<double>(pixels) * 3);
    const bool match = share <= maxDifferentShare && mean <= kMaxMeanError;
    std::printf("%s: %.4f %% of the pixels differ (%zu), mean error %.3f: %s\n", argv[1], share, different,
                mean, match ? "matches" : "DOES NOT MATCH");
    return match ? 0 : 1;
}
