// Benchmark support for the page recogniser benchmarks.
#include "recogniser_bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/frame_source.h"

namespace ardeno::bench {

// Prepares the inputs of the recogniser benchmarks and condenses their results. The pages are
// sorted by path and the images loaded in that same order, so one index names a page in both
// lists, and the benchmarks compare it with the page ids reported by a recogniser built from those
// files. Failures to load end the program with status 1, so callers need no checks.
LoadedPages LoadCataloguePages() {
    LoadedPages pages;
    const std::filesystem::path dir = std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "pages";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png")
            pages.files.push_back({entry.path().stem().string(), entry.path()});
    std::sort(pages.files.begin(), pages.files.end(),
              [](const PageFile& a, const PageFile& b) { return a.path < b.path; });
    for (const PageFile& f : pages.files) {
        std::string error;
        pages.images.push_back(LoadImageFile(f.path, &error));
        if (pages.images.back().Empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
    }
    if (pages.files.empty()) {
        std::fprintf(stderr, "%s: no pages\n", dir.c_str());
        std::exit(1);
    }
    return pages;
}

std::filesystem::path BenchCacheDir() {
    // Depends on the working directory: runs started from the same place share a cache.
    return std::filesystem::current_path() / "page-cache";
}

std::unique_ptr<PageRecogniser> MakeRecogniser(const std::vector<PageFile>& files) {
    PageRecogniserOptions options;
    options.cacheDir = BenchCacheDir();
    PageRecogniserLoad load = PageRecogniser::FromFiles(files, options);
    if (!load) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        std::exit(1);
    }
    // The member is a unique_ptr, which cannot be copied, and a member is not moved implicitly on
    // return.
    return std::move(load.recogniser);
}

// One generator feeds all the draws in turn, so adding, dropping or reordering one changes every
// later value for the same seed, and results no longer compare with earlier runs.
PageViewSpec HardStillSpec(uint64_t seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    PageViewSpec s;
    s.seed = seed;
    s.tiltDegrees = uniform(0, 50);
    s.tiltAxisDegrees = uniform(0, 360);
    s.rollDegrees = uniform(-40, 40);
    s.heightShare = uniform(0.72, 1.25);
    s.shiftX = uniform(-0.08, 0.08);
    s.shiftY = uniform(-0.06, 0.06);
    s.background = static_cast<ViewBackground>(random() % 4);
    s.blurSigma = uniform(0, 1.5);
    s.noiseSigma = uniform(0, 6);
    s.gain = uniform(0.7, 1.2);
    s.offset = uniform(-15, 15);
    s.gamma = uniform(0.6, 1.6);
    // About half the seeds get a quality from 40 to 94, as the cast cuts off the fraction; only
    // they use up a second draw.
    s.jpegQuality = uniform(0, 1) < 0.5 ? static_cast<int>(uniform(40, 95)) : 0;
    s.handCover = uniform(0, 1) < 0.3 ? uniform(0.15, 0.45) : 0;
    return s;
}

// Corners are paired by index, so both lists must use the same order. Two corners off by (3, 4)
// and two exact give (5 + 5) / 4 = 2.5.
double MeanCornerError(const PageCorners& a, const PageCorners& b) {
    double sum = 0;
    for (size_t i = 0; i < 4; ++i) sum += std::hypot(a[i].x - b[i].x, a[i].y - b[i].y);
    return sum / 4;
}

Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    // Nearest rank: 30 values give ceil(28.5) = 29, hence index 28; 10 values give index 9, the
    // largest.
    s.p95 =
        v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(v.size()))) - 1)];
    s.max = v.back();
    return s;
}

long long IntArg(int argc, char** argv, const std::string& name, long long fallback) {
    // The bound leaves room for a value, so a name in last place yields the fallback. The first
    // match wins, and text that is not a number reads as 0.
    for (int i = 1; i + 1 < argc; ++i)
        if (name == argv[i]) return std::atoll(argv[i + 1]);
    return fallback;
}

}  // namespace ardeno::bench
