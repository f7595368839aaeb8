// Growth benchmark of the page recogniser: the same hard still views of the committed pages
// detected with a database of 13, 100 and 1,000 pages (made-up pages from the page art fill it
// up), reporting recall, wrong pages, false positives and one-core time per image against the
// 13-page run. The sizes are measured in turn on the same blocks of views, so that the machine's
// ups and downs fall on every size alike. The made-up pages are written once to ./growth-pages,
// trained once into the benchmark's page cache.
// Usage: recogniser_growth [--views N] [--empty N] [--seed S] [--max N]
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

constexpr int kBlock = 10;  // views per size before the next size takes its turn

struct Run {
    int pages = 0;
    double loadMs = 0;
    std::unique_ptr<PageRecogniser> recogniser;
    int found = 0, wrong = 0, falsePositives = 0;
    std::vector<double> times;
};

// One view: its page (-1 for a page-free image) and its pixels.
struct View {
    int page = -1;
    OwnedImage image;
};

View MakeView(const LoadedPages& catalogue, int index, int views, uint64_t seed) {
    View view;
    if (index < views) {
        view.page = index % static_cast<int>(catalogue.files.size());
        view.image = RenderPageView(catalogue.images[static_cast<size_t>(view.page)],
                                    HardStillSpec(seed + static_cast<uint64_t>(index)))
                         .image;
    } else {
        const int empty = index - views;
        PageViewSpec spec = HardStillSpec(seed + 1000000 + static_cast<uint64_t>(empty));
        if (empty % 2 == 0) spec.background = ViewBackground::PrintedPage;
        view.image = RenderPageView(OwnedImage{}, spec).image;
    }
    return view;
}

void Detect(Run& run, const View& view) {
    Stopwatch watch;
    const auto sightings = run.recogniser->Detect(view.image.View());
    const double ms = watch.Ms();
    if (view.page < 0) {
        run.falsePositives += static_cast<int>(sightings.size());
        return;
    }
    run.times.push_back(ms);
    bool right = false;
    for (const auto& s : sightings) {
        if (s.pageId == view.page)
            right = true;
        else
            ++run.wrong;
    }
    run.found += right;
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

    std::vector<Run> runs;
    for (int size : {base, 100, 1000}) {
        size = std::min(size, largest);
        if (!runs.empty() && size <= runs.back().pages) continue;
        std::vector<PageFile> files = catalogue.files;
        files.insert(files.end(), extra.begin(), extra.begin() + (size - base));
        Run run;
        run.pages = size;
        Stopwatch load;
        run.recogniser = MakeRecogniser(files);
        run.loadMs = load.Ms();
        runs.push_back(std::move(run));
    }

    // Training uses its own threads; detection is timed on one.
    cv::setNumThreads(1);
    for (int first = 0; first < views + empties; first += kBlock) {
        std::vector<View> block;
        for (int i = first; i < std::min(views + empties, first + kBlock); ++i)
            block.push_back(MakeView(catalogue, i, views, seed));
        for (Run& run : runs)
            for (const View& view : block) Detect(run, view);
    }

    std::printf("page recogniser, growth (seed %llu, %d views of the %d committed pages, %d page-free)\n",
                static_cast<unsigned long long>(seed), views, base, empties);
    std::printf("%7s %9s %7s %6s %6s %9s %9s %8s %10s\n", "pages", "recall", "drop", "wrong", "false",
                "ms mean", "ms p95", "x time", "load ms");
    const double baseRecall = 100.0 * runs[0].found / std::max(1, views);
    const double baseMean = Summarise(runs[0].times).mean;
    for (const Run& r : runs) {
        const double recall = 100.0 * r.found / std::max(1, views);
        const Stats ms = Summarise(r.times);
        std::printf("%7d %8.2f%% %7.2f %6d %6d %9.2f %9.2f %7.2fx %10.0f\n", r.pages, recall,
                    baseRecall - recall, r.wrong, r.falsePositives, ms.mean, ms.p95,
                    ms.mean / std::max(1e-9, baseMean), r.loadMs);
    }
    std::printf("goals at the largest size: x time <= 3.00x, drop <= 2.00 points, wrong 0, false 0\n");
    return 0;
}
