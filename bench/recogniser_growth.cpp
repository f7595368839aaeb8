// Growth benchmark of the page recogniser: the same hard still views of the committed pages
// detected with a database of 13, 100 and 1,000 pages (made-up pages from the page art fill it
// up), reporting recall, wrong pages, false positives and one-core time per image against the
// 13-page run. The made-up pages are written once to ./growth-pages, trained once into the
// benchmark's page cache. Usage: recogniser_growth [--views N] [--empty N] [--seed S] [--max N]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "page_art.h"
#include "recogniser_bench_support.h"

using namespace ardeno;
using namespace ardeno::bench;

namespace {

// Made-up pages Extra0000.png... in ./growth-pages, drawn on a few threads where missing.
std::vector<PageFile> ExtraPages(int count) {
    const std::filesystem::path dir = std::filesystem::current_path() / "growth-pages";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<PageFile> files(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Extra" + std::to_string(10000 + i).substr(1);
        files[static_cast<size_t>(i)] = {name, dir / (name + ".png")};
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto draw = [&] {
        for (int i = next++; i < count; i = next++) {
            const PageFile& f = files[static_cast<size_t>(i)];
            if (std::filesystem::exists(f.path, ec)) continue;
            const std::filesystem::path partial = f.path.string() + ".partial.png";
            if (!cv::imwrite(partial.string(), pagegen::DrawExtraPage(i)))
                failed = true;
            else
                std::filesystem::rename(partial, f.path, ec);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < 6; ++t) pool.emplace_back(draw);
    draw();
    for (auto& t : pool) t.join();
    if (failed) {
        std::fprintf(stderr, "%s: cannot write the made-up pages\n", dir.c_str());
        std::exit(1);
    }
    return files;
}

struct Run {
    int pages = 0;
    double loadMs = 0;
    double recall = 0;
    int wrong = 0, falsePositives = 0;
    Stats ms;
};

Run Measure(const LoadedPages& catalogue, const std::vector<PageFile>& files, int views, int empties,
            uint64_t seed) {
    Run run;
    run.pages = static_cast<int>(files.size());
    Stopwatch load;
    auto recogniser = MakeRecogniser(files);
    run.loadMs = load.Ms();
    int found = 0;
    std::vector<double> times;
    for (int i = 0; i < views; ++i) {
        const size_t page = static_cast<size_t>(i) % catalogue.files.size();
        const PageView view =
            RenderPageView(catalogue.images[page], HardStillSpec(seed + static_cast<uint64_t>(i)));
        Stopwatch watch;
        const auto sightings = recogniser->Detect(view.image.View());
        times.push_back(watch.Ms());
        bool right = false;
        for (const auto& s : sightings) {
            if (s.pageId == static_cast<int>(page))
                right = true;
            else
                ++run.wrong;
        }
        found += right;
    }
    for (int i = 0; i < empties; ++i) {
        PageViewSpec spec = HardStillSpec(seed + 1000000 + static_cast<uint64_t>(i));
        if (i % 2 == 0) spec.background = ViewBackground::PrintedPage;
        run.falsePositives +=
            static_cast<int>(recogniser->Detect(RenderPageView(OwnedImage{}, spec).image.View()).size());
    }
    run.recall = 100.0 * found / std::max(1, views);
    run.ms = Summarise(times);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int views = static_cast<int>(IntArg(argc, argv, "--views", 1000));
    const int empties = static_cast<int>(IntArg(argc, argv, "--empty", 500));
    const uint64_t seed = static_cast<uint64_t>(IntArg(argc, argv, "--seed", 20240601));
    const int largest = static_cast<int>(IntArg(argc, argv, "--max", 1000));
    const LoadedPages catalogue = LoadCataloguePages();
    const int base = static_cast<int>(catalogue.files.size());
    const std::vector<PageFile> extra = ExtraPages(std::max(0, largest - base));

    // Training uses its own threads; detection is timed on one.
    cv::setNumThreads(1);
    std::vector<Run> runs;
    for (int size : {base, 100, 1000}) {
        size = std::min(size, largest);
        if (!runs.empty() && size <= runs.back().pages) continue;
        std::vector<PageFile> files = catalogue.files;
        files.insert(files.end(), extra.begin(), extra.begin() + (size - base));
        runs.push_back(Measure(catalogue, files, views, empties, seed));
    }

    std::printf("page recogniser, growth (seed %llu, %d views of the %d committed pages, %d page-free)\n",
                static_cast<unsigned long long>(seed), views, base, empties);
    std::printf("%7s %9s %7s %6s %6s %9s %9s %8s %10s\n", "pages", "recall", "drop", "wrong", "false",
                "ms mean", "ms p95", "x time", "load ms");
    for (const Run& r : runs)
        std::printf("%7d %8.2f%% %7.2f %6d %6d %9.2f %9.2f %7.2fx %10.0f\n", r.pages, r.recall,
                    runs[0].recall - r.recall, r.wrong, r.falsePositives, r.ms.mean, r.ms.p95,
                    r.ms.mean / std::max(1e-9, runs[0].ms.mean), r.loadMs);
    std::printf("goals at the largest size: x time <= 3.00x, drop <= 2.00 points, wrong 0, false 0\n");
    return 0;
}
