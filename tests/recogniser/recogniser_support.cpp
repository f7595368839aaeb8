// Test support: the committed pages and one shared recogniser.
#include "recogniser_support.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/frame_source.h"

namespace ardeno::testing {

// Gives the tests one recogniser and the matching page images, both made on first use and kept
// until the program ends. PageImages takes its names from SharedRecogniser, so image i belongs to
// page i.
std::filesystem::path PagesDir() {
    return std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "pages";
}

std::filesystem::path TestCacheDir() {
    return std::filesystem::current_path() / "recogniser-test-cache";
}

PageRecogniser& SharedRecogniser() {
    // If the load throws, the static stays uninitialised and the next call tries again.
    static std::unique_ptr<PageRecogniser> recogniser = [] {
        PageRecogniserOptions options;
        options.cacheDir = TestCacheDir();
        PageRecogniserLoad load = PageRecogniser::FromFolder(PagesDir(), options);
        if (!load) throw std::runtime_error(load.error);
        // The move is needed because a member of a local is not moved implicitly, and a unique_ptr
        // cannot be copied.
        return std::move(load.recogniser);
    }();
    return *recogniser;
}

const std::vector<OwnedImage>& PageImages() {
    static const std::vector<OwnedImage> images = [] {
        std::vector<OwnedImage> out;
        PageRecogniser& r = SharedRecogniser();
        for (int p = 0; p < r.PageCount(); ++p) {
            std::string error;
            out.push_back(LoadImageFile(PagesDir() / (r.PageName(p) + ".png"), &error));
            if (out.back().Empty()) throw std::runtime_error(error);
        }
        return out;
    }();
    return images;
}

// Pairs corners by index, so both must use the same order. Offsets of 3 and 4 give 5.
double MaxCornerError(const PageCorners& a, const PageCorners& b) {
    double worst = 0;
    for (size_t i = 0; i < 4; ++i)
        worst = std::max(worst, static_cast<double>(std::hypot(a[i].x - b[i].x, a[i].y - b[i].y)));
    return worst;
}

}  // namespace ardeno::testing
