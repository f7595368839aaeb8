// ardeno-arpictures: writes the camera pictures that the AR scripted runs and the tour feed with
// `ar frame` (640x480 JPEG): the Kesta and Tamo pages lying on a desk, seen at an angle, and the
// desk alone. Then it checks them with the page recogniser: each page picture must show its page
// (and no other), the desk none; a failed check is reported and exits with 1. Deterministic.
// Usage: ardeno-arpictures [--pages DIR] [--out DIR] [--cache DIR]
//   defaults: content/pages, tests/fixtures/ar, the user's page cache.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/frame_source.h"
#include "platform/page_views.h"

using namespace ardeno;

namespace {

struct Picture {
    const char* file;
    const char* page;  // "" for no page
    PageViewSpec spec;
};

std::vector<Picture> Pictures() {
    PageViewSpec kesta;
    kesta.seed = 41;
    kesta.background = ViewBackground::Desk;
    kesta.tiltDegrees = 30;
    kesta.tiltAxisDegrees = 195;  // seen from the page's lower edge, as a person at a desk sees it
    kesta.rollDegrees = -8;
    kesta.heightShare = 0.85;
    kesta.noiseSigma = 2.0;
    PageViewSpec tamo = kesta;
    tamo.seed = 42;
    tamo.tiltDegrees = 24;
    tamo.tiltAxisDegrees = 200;
    tamo.rollDegrees = 6;
    tamo.shiftX = 0.04;
    PageViewSpec none = kesta;
    return {{"kesta_page.jpg", "Kesta", kesta}, {"tamo_page.jpg", "Tamo", tamo}, {"no_page.jpg", "", none}};
}

int Usage() {
    std::fprintf(stderr, "usage: ardeno-arpictures [--pages DIR] [--out DIR] [--cache DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path pages = fs::path(ARDENO_SOURCE_DIR) / "content" / "pages";
    fs::path out = fs::path(ARDENO_SOURCE_DIR) / "tests" / "fixtures" / "ar";
    PageRecogniserOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        if (a == "--pages")
            pages = argv[++i];
        else if (a == "--out")
            out = argv[++i];
        else if (a == "--cache")
            options.cacheDir = argv[++i];
        else
            return Usage();
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string error;
    for (const Picture& p : Pictures()) {
        OwnedImage page;
        if (*p.page) {
            page = LoadImageFile(pages / (std::string(p.page) + ".png"), &error);
            if (page.Empty()) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }
        if (!SaveImageFile(out / p.file, RenderPageView(page, p.spec).image.View())) {
            std::fprintf(stderr, "%s: cannot write the picture\n", (out / p.file).c_str());
            return 1;
        }
    }
    PageRecogniserLoad load = PageRecogniser::FromFolder(pages, options);
    if (!load) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return 1;
    }
    int failures = 0;
    for (const Picture& p : Pictures()) {
        const OwnedImage image = LoadImageFile(out / p.file, &error);
        std::string seen;
        for (const auto& s : load.recogniser->Detect(image.View()))
            seen += (seen.empty() ? "" : " ") + load.recogniser->PageName(s.pageId);
        const bool right = seen == p.page;
        failures += !right;
        std::printf("%-16s %-8s %s\n", p.file, right ? "ok" : "WRONG",
                    seen.empty() ? "no page" : seen.c_str());
    }
    if (failures) {
        std::fprintf(stderr, "ardeno-arpictures: %d picture(s) do not show what they should\n", failures);
        return 1;
    }
    std::printf("wrote and checked %zu pictures in %s\n", Pictures().size(), out.c_str());
    return 0;
}
