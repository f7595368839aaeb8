// ardeno-image-compare ACTUAL.png REFERENCE.png: whether a rendered frame matches its reference
// within the tolerance of software rasterisers (a pixel counts as different when a channel is off
// by more than 40; at most 0.5 % of the pixels may differ, and the mean error stays below 2.5).
// Exit 0 on a match, 1 with the figures otherwise, 2 when a file cannot be read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_data.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ardeno-image-compare ACTUAL.png REFERENCE.png\n");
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
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(actual.rgba[i * 4 + c]) - reference.rgba[i * 4 + c]);
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 40) ++different;
    }
    const double share = 100.0 * static_cast<double>(different) / static_cast<double>(pixels);
    const double mean = total / (static_cast<double>(pixels) * 3);
    const bool match = share <= 0.5 && mean <= 2.5;
    std::printf("%s: %.3f %% of the pixels differ, mean error %.3f: %s\n", argv[1], share, mean,
                match ? "matches" : "DOES NOT MATCH");
    return match ? 0 : 1;
}
