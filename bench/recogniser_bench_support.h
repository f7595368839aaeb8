// Shared pieces of the page recogniser benchmarks: loading the committed pages and a recogniser
// over them, the random hard still views, timing and statistics, and argument parsing.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/page_recogniser.h"
#include "platform/page_views.h"

namespace ardeno::bench {

struct LoadedPages {
    std::vector<PageFile> files;
    std::vector<OwnedImage> images;
};

// The committed pages (content/pages/*.png, sorted); exits with a message when they cannot be read.
LoadedPages LoadCataloguePages();
std::filesystem::path BenchCacheDir();
std::unique_ptr<PageRecogniser> MakeRecogniser(const std::vector<PageFile>& files);

// A hard still view: tilt up to 50 degrees, page at least a quarter of the frame, blur, noise,
// gain and gamma, JPEG, a hand over part of the page on some views, any background.
PageViewSpec HardStillSpec(uint64_t seed);

double MeanCornerError(const PageCorners& a, const PageCorners& b);

struct Stats {
    double mean = 0, p95 = 0, max = 0;
};
Stats Summarise(std::vector<double> values);

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double Ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// "--name value" as an integer, or the fallback.
long long IntArg(int argc, char** argv, const std::string& name, long long fallback);

}  // namespace ardeno::bench
