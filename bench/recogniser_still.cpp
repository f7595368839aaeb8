// Still-image benchmark of the page recogniser: recall, wrong pages and corner error on generated
// hard views of the committed pages, false positives on page-free images (other printed pages
// among them), and time per image on one thread. Usage: recogniser_still [--views N] [--empty N] [--seed S]
#include <cstdio>

#include <opencv2/core.hpp>

#include "recogniser_bench_support.h"

using namespace ardeno;
using namespace ardeno::bench;

// Measures one recogniser over two sets of generated images: views that each show a known page,
// then images with no page at all. The first set yields recall, wrong pages and corner error, the
// second false positives. Images are rendered one at a time outside the stopwatch, so the times
// cover detection alone. The goals are only printed beside the values: the exit status is 0
// whether or not they are met.
int main(int argc, char** argv) {
    const int views = static_cast<int>(IntArg(argc, argv, "--views", 1000));
    const int empties = static_cast<int>(IntArg(argc, argv, "--empty", 5000));
    const uint64_t seed = static_cast<uint64_t>(IntArg(argc, argv, "--seed", 20240601));
    const LoadedPages pages = LoadCataloguePages();
    auto recogniser = MakeRecogniser(pages.files);
    // Training uses its own threads; detection is timed on one, as on a phone's tracking thread.
    cv::setNumThreads(1);

    int found = 0, wrong = 0, missed = 0, falsePositives = 0;
    std::vector<double> errors, times;
    std::vector<int> missedPerPage(pages.files.size(), 0);
    for (int i = 0; i < views; ++i) {
        // Pages take turns: with 13 pages, view 13 shows page 0 again, and 1,000 views give the
        // first twelve pages 77 each and the last 76.
        const size_t page = static_cast<size_t>(i) % pages.files.size();
        const PageViewSpec spec = HardStillSpec(seed + static_cast<uint64_t>(i));
        const PageView view = RenderPageView(pages.images[page], spec);
        Stopwatch watch;
        const auto sightings = recogniser->Detect(view.image.View());
        times.push_back(watch.Ms());
        bool right = false;
        // Wrong pages are counted per sighting but recall per view, so a view reported as its own
        // page and one other raises both found and wrong.
        for (const auto& s : sightings) {
            if (s.pageId == static_cast<int>(page)) {
                right = true;
                // Only sightings of the right page enter the corner error; a missed view shows up
                // in recall alone.
                errors.push_back(MeanCornerError(s.corners, view.corners));
            } else {
                ++wrong;
            }
        }
        if (right)
            ++found;
        else
            ++missed, ++missedPerPage[page];
    }
    std::vector<double> emptyTimes;
    for (int i = 0; i < empties; ++i) {
        // The offset keeps these seeds apart from those of the page views for up to 1,000,000
        // views.
        PageViewSpec spec = HardStillSpec(seed + 1000000 + static_cast<uint64_t>(i));
        // Even images are forced onto a printed page; odd ones keep the background their seed
        // drew.
        if (i % 2 == 0) spec.background = ViewBackground::PrintedPage;
        const PageView view = RenderPageView(OwnedImage{}, spec);
        Stopwatch watch;
        falsePositives += static_cast<int>(recogniser->Detect(view.image.View()).size());
        emptyTimes.push_back(watch.Ms());
    }
    // An empty list summarises to zeros, so a corner error of 0.00 can also mean that no page was
    // found.
    const Stats err = Summarise(errors), t = Summarise(times), te = Summarise(emptyTimes);
    std::printf("page recogniser, still images (seed %llu, %zu pages)\n",
                static_cast<unsigned long long>(seed), pages.files.size());
    std::printf("%-34s %12s %10s\n", "measure", "value", "goal");
    // With --views 0 the divisor becomes 1 and recall prints as 0.00% instead of dividing by zero.
    std::printf("%-34s %11.2f%% %10s\n", "recall (right page found)", 100.0 * found / std::max(1, views),
                ">= 99%");
    std::printf("%-34s %12d %10s\n", "views", views, ">= 1000");
    std::printf("%-34s %12d %10s\n", "wrong pages reported", wrong, "0");
    std::printf("%-34s %12d %10s\n", "false positives (page-free)", falsePositives, "0");
    std::printf("%-34s %12d %10s\n", "page-free images", empties, ">= 5000");
    std::printf("%-34s %12.2f %10s\n", "mean corner error (px)", err.mean, "< 5");
    std::printf("%-34s %12.2f %10s\n", "p95 corner error (px)", err.p95, "");
    std::printf("%-34s %12.2f %10s\n", "ms per image with a page, mean", t.mean, "<= 50");
    std::printf("%-34s %12.2f %10s\n", "ms per image with a page, p95", t.p95, "");
    std::printf("%-34s %12.2f %10s\n", "ms per page-free image, mean", te.mean, "");
    std::printf("missed per page:");
    for (size_t p = 0; p < pages.files.size(); ++p)
        std::printf(" %s=%d", pages.files[p].name.c_str(), missedPerPage[p]);
    std::printf("\n");
    return 0;
}
