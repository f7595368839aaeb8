// Still-image benchmark of the page recogniser on hand-held views (bench/handheld_views.h): per
// condition and frame size, the share of pages found, wrong pages, corner error, the error of the
// page's centre (where the car stands), and time per still on one thread; false positives on
// page-free photographs and printed-looking pages; and the same views through the naive peers
// (bench/naive_peer.h) with OpenCV's brute-force matcher and with a population-count matcher.
// Times are detection against detection. Then clips that start far or steep in a trembling hand,
// through the tracker: frames to the first detection. Usage: recogniser_handheld [--per N]
// [--empty N] [--seed S] [--photos DIR] [--sizes 640,1280,1920] [--peers 0|1] [--condition K]
// [--starts N] [--start-frames N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "handheld_views.h"
#include "naive_peer.h"
#include "recogniser_bench_support.h"

using namespace ardeno;
using namespace ardeno::bench;

namespace {

// Scans for the flag and returns the argument right after it, whatever that is. The loop stops one
// short of argc, so a flag that comes last with no value gives the fallback, and if the flag is
// repeated the first one wins.
std::string StringArg(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (name == argv[i]) return argv[i + 1];
    return fallback;
}

// Counts and raw samples for one cell of a table. The samples are kept whole, not as running
// means, so that Add can pool cells and Summarise can then take a true mean or p95 over the pooled
// views; p95 values of separate cells could not be combined.
struct Tally {
    int views = 0, found = 0, wrong = 0, falsePositives = 0;
    std::vector<double> cornerErrors, centreErrors, times;
    void Add(const Tally& o) {
        views += o.views, found += o.found, wrong += o.wrong, falsePositives += o.falsePositives;
        cornerErrors.insert(cornerErrors.end(), o.cornerErrors.begin(), o.cornerErrors.end());
        centreErrors.insert(centreErrors.end(), o.centreErrors.begin(), o.centreErrors.end());
        times.insert(times.end(), o.times.begin(), o.times.end());
    }
};

// A common call shape for the recogniser and the peers, so that one loop times and scores them
// alike. The name becomes the column heading.
struct Detector {
    std::string name;
    std::function<std::vector<HandheldPage>(const cv::Mat&)> detect;
};

// Matches sightings to the view's true pages by page number. A sighting of a page that is not in
// the view adds to wrong and has no error to measure. Corner and centre errors are therefore taken
// over right sightings alone, and a missed page does not show up in them.
void Score(const HandheldView& view, const std::vector<HandheldPage>& seen, double ms, Tally& t) {
    ++t.views;
    t.times.push_back(ms);
    int right = 0;
    for (const HandheldPage& s : seen) {
        const auto truth = std::find_if(view.pages.begin(), view.pages.end(),
                                        [&](const HandheldPage& p) { return p.page == s.page; });
        if (truth == view.pages.end()) {
            ++t.wrong;
            continue;
        }
        ++right;
        // Corners are compared index by index, so a detector must list them in the same order as
        // the truth. The right page reported with its corners turned by one place would score an
        // error of about a page side.
        double sum = 0;
        for (size_t i = 0; i < 4; ++i) sum += cv::norm(s.corners[i] - truth->corners[i]);
        t.cornerErrors.push_back(sum / 4);
        // The page's width in the frame is the mean of its two opposite edges 0-1 and 3-2, which
        // differ under perspective. With edges of 180 and 220 px the width is 200, and a centre 3
        // px off scores 1.5 %. The floor of one pixel below keeps the division finite.
        const double width = 0.5 * (cv::norm(truth->corners[1] - truth->corners[0]) +
                                    cv::norm(truth->corners[2] - truth->corners[3]));
        t.centreErrors.push_back(100.0 * cv::norm(s.centre - truth->centre) / std::max(1.0, width));
    }
    // A view counts as found when the right sightings match the number of its true pages. Wrong
    // pages do not cancel this, so one view can add to both found and wrong.
    if (right == static_cast<int>(view.pages.size())) ++t.found;
}

}  // namespace

int main(int argc, char** argv) {
    const int per = static_cast<int>(IntArg(argc, argv, "--per", 26));
    const int empties = static_cast<int>(IntArg(argc, argv, "--empty", 100));
    const uint64_t seed = static_cast<uint64_t>(IntArg(argc, argv, "--seed", 770077));
    const bool peers = IntArg(argc, argv, "--peers", 1) != 0;
    // A negative value runs all conditions. The measuring loop and the printing loop apply the
    // same test, so skipped conditions leave no empty rows.
    const int only = static_cast<int>(IntArg(argc, argv, "--condition", -1));
    const int starts = static_cast<int>(IntArg(argc, argv, "--starts", 8));
    const int startFrames = static_cast<int>(IntArg(argc, argv, "--start-frames", 30));
    const std::string photoDir = StringArg(argc, argv, "--photos", "/usr/share/backgrounds");
    std::vector<int> widths;
    {
        std::stringstream list(StringArg(argc, argv, "--sizes", "640,1280,1920"));
        for (std::string item; std::getline(list, item, ',');) widths.push_back(std::atoi(item.c_str()));
    }
    const LoadedPages pages = LoadCataloguePages();
    auto recogniser = MakeRecogniser(pages.files);
    // Set after the recogniser is made, so loading is not held to one thread, while the detections
    // timed below are, as far as OpenCV's own parallel loops go.
    cv::setNumThreads(1);
    // The cv::Mat built over the loaded pixels is a header that owns nothing; clone gives the
    // vector its own copy, and the const_cast is never written through. The position in this
    // vector is the page number handed to the view maker.
    std::vector<cv::Mat> pageArt;
    for (const OwnedImage& p : pages.images)
        pageArt.push_back(cv::Mat(p.height, p.width, CV_8UC3, const_cast<uint8_t*>(p.pixels.data())).clone());
    std::vector<cv::Mat> photos = LoadPhotos(photoDir);
    if (photos.empty())
        std::printf("no photographs under %s: backgrounds are printed-looking pages only\n",
                    photoDir.c_str());
    const HandheldViewMaker maker(pageArt, photos);

    // The recogniser must stay at index 0: the timing summary below divides by mean[0] and treats
    // the entries from 1 on as peers.
    std::vector<Detector> detectors;
    // The frame's pixels are passed by pointer with the Mat's row step. Turning sightings into
    // HandheldPage happens inside the timed call, so its small cost counts towards the
    // recogniser's time.
    detectors.push_back({"ours", [&](const cv::Mat& frame) {
                             const ImageView v{frame.cols, frame.rows, static_cast<int>(frame.step),
                                               PixelFormat::Bgr8, frame.data};
                             std::vector<HandheldPage> out;
                             for (const PageSighting& s : recogniser->Detect(v)) {
                                 HandheldPage p;
                                 p.page = s.pageId;
                                 for (size_t i = 0; i < 4; ++i)
                                     p.corners[i] = {s.corners[i].x, s.corners[i].y};
                                 p.centre = {s.centre.x, s.centre.y};
                                 out.push_back(p);
                             }
                             return out;
                         }});
    // Shared pointers, because std::function needs a callable that can be copied; a lambda holding
    // a unique_ptr would not compile.
    auto brute = std::make_shared<NaivePeer>(pageArt, PeerMatcher::BruteForce);
    auto popcount = std::make_shared<NaivePeer>(pageArt, PeerMatcher::Popcount);
    if (peers) {
        detectors.push_back({"ORB+BF", [brute](const cv::Mat& f) { return brute->Detect(f); }});
        detectors.push_back({"ORB+popcnt", [popcount](const cv::Mat& f) { return popcount->Detect(f); }});
    }

    // The tallies have a slot for each condition even when one is picked, so the condition number
    // can index them directly.
    const int conditions = static_cast<int>(Condition::Count);
    // tallies[detector][condition][size]
    std::vector<std::vector<std::vector<Tally>>> tallies(
        detectors.size(), std::vector<std::vector<Tally>>(conditions, std::vector<Tally>(widths.size())));
    std::vector<std::vector<Tally>> empty(detectors.size(), std::vector<Tally>(widths.size()));
    for (size_t w = 0; w < widths.size(); ++w) {
        // 640 is taken as 4:3 (640x480), other widths as 16:9 in whole pixels: 1280 gives 720 and
        // 1920 gives 1080.
        const cv::Size size(widths[w], widths[w] == 640 ? 480 : widths[w] * 9 / 16);
        for (int c = 0; c < conditions; ++c) {
            if (only >= 0 && c != only) continue;
            for (int i = 0; i < per; ++i) {
                const int page = i % static_cast<int>(pageArt.size());
                // The seed depends on condition, size and view number, so a run with one condition
                // picked shows the same views as the full run. Condition 2, second size, view 5
                // gives 770077 + 200000 + 1000 + 5 = 971082. Seeds of neighbouring sizes start to
                // overlap above 1000 views per cell.
                const uint64_t viewSeed = seed + 100000ULL * static_cast<uint64_t>(c) + 1000ULL * w + i;
                const HandheldView view = maker.Make(static_cast<Condition>(c), page, size, i, viewSeed);
                // The view is rendered once, outside the stopwatch, and shown to the detectors in
                // turn. watch.Ms() is read as an argument, before Score runs, so scoring is not
                // timed.
                for (size_t d = 0; d < detectors.size(); ++d) {
                    Stopwatch watch;
                    const auto seen = detectors[d].detect(view.image);
                    Score(view, seen, watch.Ms(), tallies[d][static_cast<size_t>(c)][w]);
                }
            }
        }
        // No page is present here, so Score is not used: whatever a detector reports is a false
        // positive, and one image can add several.
        for (int i = 0; i < empties; ++i) {
            const HandheldView view = maker.MakeEmpty(size, i, seed + 9000000ULL + 1000ULL * w + i);
            for (size_t d = 0; d < detectors.size(); ++d) {
                Stopwatch watch;
                const auto seen = detectors[d].detect(view.image);
                Tally& t = empty[d][w];
                ++t.views;
                t.times.push_back(watch.Ms());
                t.falsePositives += static_cast<int>(seen.size());
            }
        }
    }

    std::printf(
        "page recogniser, hand-held stills (seed %llu, %zu pages, %zu photographs + printed-looking "
        "pages, %d views per condition and size, one thread)\n",
        static_cast<unsigned long long>(seed), pageArt.size(), photos.size(), per);
    std::printf("%-20s %-28s %-6s", "condition", "range", "size");
    for (const Detector& d : detectors)
        std::printf(" | %-10s %5s %6s %6s %7s", d.name.c_str(), "wrong", "corner", "centre", "ms");
    std::printf("\n");
    std::vector<Tally> overall(detectors.size());
    for (int c = 0; c < conditions; ++c) {
        if (only >= 0 && c != only) continue;
        // One step past the last size prints the "all" row, which pools the sizes. It is left out
        // when there is a single size, as it would repeat the row above.
        for (size_t w = 0; w <= widths.size(); ++w) {
            const bool all = w == widths.size();
            if (all && widths.size() == 1) continue;
            std::printf("%-20s %-28s %-6s", w == 0 ? ConditionName(static_cast<Condition>(c)) : "",
                        w == 0 ? ConditionRange(static_cast<Condition>(c)) : "",
                        all ? "all" : std::to_string(widths[w]).c_str());
            for (size_t d = 0; d < detectors.size(); ++d) {
                Tally t;
                if (all)
                    for (const Tally& x : tallies[d][static_cast<size_t>(c)]) t.Add(x);
                else
                    t = tallies[d][static_cast<size_t>(c)][w];
                // The "all" row is kept out of the overall tally, since its views were already
                // added size by size and would count twice.
                if (!all) overall[d].Add(t);
                std::printf(" | %9.1f%% %5d %6.1f %5.1f%% %7.2f", 100.0 * t.found / std::max(1, t.views),
                            t.wrong, Summarise(t.cornerErrors).mean, Summarise(t.centreErrors).p95,
                            Summarise(t.times).mean);
            }
            std::printf("\n");
        }
    }
    std::printf("%-20s %-28s %-6s", "every view", "", "");
    for (size_t d = 0; d < detectors.size(); ++d)
        std::printf(" | %9.1f%% %5d %6.1f %5.1f%% %7.2f",
                    100.0 * overall[d].found / std::max(1, overall[d].views), overall[d].wrong,
                    Summarise(overall[d].cornerErrors).mean, Summarise(overall[d].centreErrors).p95,
                    Summarise(overall[d].times).mean);
    std::printf("\n\npage-free images: false positives, ms mean\n");
    for (size_t w = 0; w < widths.size(); ++w) {
        std::printf("%-6d (%d images)", widths[w], empties);
        for (size_t d = 0; d < detectors.size(); ++d)
            std::printf(" | %s %d, %.2f ms", detectors[d].name.c_str(), empty[d][w].falsePositives,
                        Summarise(empty[d][w].times).mean);
        std::printf("\n");
    }
    std::printf("\nms per still with a page, mean (ours; peers as detection-against-detection ratios)\n");
    for (size_t w = 0; w < widths.size(); ++w) {
        // Pools the times of one size over the conditions, so each view weighs the same.
        // Conditions that were skipped have empty tallies and add nothing.
        std::vector<double> mean(detectors.size());
        for (size_t d = 0; d < detectors.size(); ++d) {
            Tally t;
            for (const auto& x : tallies[d]) t.Add(x[w]);
            mean[d] = Summarise(t.times).mean;
        }
        std::printf("%-6d ours %.2f ms (goal %s)", widths[w], mean[0],
                    widths[w] == 640    ? "<= 25"
                    : widths[w] == 1280 ? "<= 40"
                                        : "-");
        // A ratio above 1 means the peer is slower: 50 ms against 20 ms prints 2.5x.
        for (size_t d = 1; d < detectors.size(); ++d)
            std::printf(" | %s %.2f ms = %.1fx ours", detectors[d].name.c_str(), mean[d], mean[d] / mean[0]);
        std::printf("\n");
    }
    std::printf(
        "\nclips starting far or steep (tracker, %d frames each): frames to the first detection "
        "(goal <= 10)\n",
        startFrames);
    for (size_t w = 0; w < widths.size(); ++w) {
        const cv::Size size(widths[w], widths[w] == 640 ? 480 : widths[w] * 9 / 16);
        // These clips run whatever --condition says, and go through the tracker alone, not the
        // peers.
        for (const Condition c : {Condition::Far, Condition::Steep}) {
            std::printf("%-6d %-20s", widths[w], ConditionName(c));
            int within = 0;
            for (int k = 0; k < starts; ++k) {
                // Steps through the catalogue by five so that clips show varied pages: with 13
                // pages the eight default clips use 2, 7, 12, 4, 9, 1, 6 and 11.
                const int page = (k * 5 + 2) % static_cast<int>(pageArt.size());
                const uint64_t clipSeed =
                    seed + 5000000ULL + 1000ULL * w + 100ULL * static_cast<uint64_t>(c) + k;
                // Each clip restarts its timestamps at zero and must be a cold start; state kept
                // from the previous clip would distort the count of frames.
                recogniser->Reset();
                int first = -1;
                double tilt = 0, area = 0;
                // The seed stays fixed over the clip and f alone moves it on. The loop ends at the
                // first detection, so tilt and area describe that frame, or the last one tried if
                // the page was never found.
                for (int f = 0; f < startFrames && first < 0; ++f) {
                    const HandheldView view = maker.Make(c, page, size, k, clipSeed, f);
                    tilt = view.tiltDegrees, area = view.areaShare;
                    const ImageView v{view.image.cols, view.image.rows, static_cast<int>(view.image.step),
                                      PixelFormat::Bgr8, view.image.data};
                    // A sighting of another page does not end the search. The count starts at 1,
                    // so a page found in the opening frame prints 1.
                    for (const PageSighting& s : recogniser->Track(v, f / 30.0).pages)
                        if (s.pageId == page) first = f + 1;
                }
                // The first test keeps out clips that never found the page, whose -1 would
                // otherwise pass as within 10.
                within += first > 0 && first <= 10;
                if (first > 0)
                    std::printf(" %d", first);
                else
                    std::printf(" never");
                std::printf(c == Condition::Far ? "(%.0f%%)" : "(%.0fdeg)",
                            c == Condition::Far ? 100 * area : tilt);
            }
            std::printf("  | %d of %d within 10\n", within, starts);
        }
    }
    std::printf(
        "columns: found = every page of the view reported; corner = mean corner error px; centre = p95 "
        "error of the page centre, %% of the page's width\n");
    return 0;
}
