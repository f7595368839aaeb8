// Building the page database: read and hash the page files, take trained pages from the cache or
// train the missing ones on a few threads, then index all descriptors, measure distinctness (on a
// few threads too) and list each page's look-alikes.
#include "platform/backends/recogniser/page_database.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <span>
#include <string>
#include <thread>

#include <opencv2/imgcodecs.hpp>

#include "platform/backends/recogniser/image_header.h"
#include "platform/backends/recogniser/page_cache.h"
#include "platform/backends/recogniser/page_training.h"
#include "platform/image_limits.h"

namespace ardeno::recogniser {

namespace {

constexpr int kDistinctDistance = 64;
constexpr int kAmbiguousDistance = 32;

// A page to train. Its pixels are decoded by the worker that trains it, so that a large page set
// never holds every decoded page in memory at once.
struct PendingPage {
    size_t slot;
    std::filesystem::path cacheFile;
};

constexpr const char* kUnreadablePage = "not a readable page image (PNG or JPEG, at least 64x64 pixels)";

// Empty with *reason set when the page cannot be read; an oversized page is refused from its
// header, before it is decoded.
cv::Mat DecodePage(const std::filesystem::path& file, std::string* reason) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cv::Mat grey;
    const std::optional<DeclaredSize> size = ReadDeclaredSize(bytes);
    if (!size) {
        *reason = kUnreadablePage;
        return grey;
    }
    if (auto refusal = DeclaredSizeRefusal(size->width, size->height)) {
        *reason = *refusal;
        return grey;
    }
    try {
        if (!bytes.empty()) grey = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception&) {
        grey.release();
    }
    if (grey.cols < 64 || grey.rows < 64) {
        grey.release();
        *reason = kUnreadablePage;
    }
    return grey;
}

// Per indexed point, the distance to the nearest point of another page, on a few threads (a
// thousand-page database holds some 360,000 points).
std::vector<int> NearestOfOtherPages(const PageDatabase& db, int threads) {
    const int rows = db.descriptors.rows;
    const int chunks = std::clamp(rows / 20000, 1, std::max(1, threads));
    std::vector<std::vector<int>> parts(static_cast<size_t>(chunks));
    auto work = [&](int chunk) {
        const int begin = static_cast<int>(static_cast<int64_t>(rows) * chunk / chunks);
        const int end = static_cast<int>(static_cast<int64_t>(rows) * (chunk + 1) / chunks);
        parts[static_cast<size_t>(chunk)] = db.index.NearestOfOtherGroups(
            db.descriptors.rowRange(begin, end),
            std::span(db.entryPage).subspan(static_cast<size_t>(begin), static_cast<size_t>(end - begin)),
            db.entryPage, kAmbiguousDistance);
    };
    std::vector<std::thread> pool;
    for (int c = 1; c < chunks; ++c) pool.emplace_back(work, c);
    work(0);
    for (auto& t : pool) t.join();
    std::vector<int> nearest;
    for (const auto& part : parts) nearest.insert(nearest.end(), part.begin(), part.end());
    return nearest;
}

// Per page, the share of points far from every point of other pages; and the index without the
// points that another page has almost the same (shared layout, lettering), which only mislead.
// The search for a point stops at the first point of another page close enough to prune it.
void MeasureDistinctnessAndPrune(PageDatabase& db, int threads) {
    std::vector<uint8_t> keep(db.entryPage.size(), 1);
    std::vector<int> distinct(db.pages.size(), 0);
    if (db.pages.size() > 1) {
        const std::vector<int> nearest = NearestOfOtherPages(db, threads);
        for (size_t e = 0; e < db.entryPage.size(); ++e) {
            if (nearest[e] > kDistinctDistance) ++distinct[static_cast<size_t>(db.entryPage[e])];
            if (nearest[e] < kAmbiguousDistance) keep[e] = 0;
        }
    }
    for (size_t p = 0; p < db.pages.size(); ++p) {
        PageTarget& page = db.pages[p];
        page.quality.distinctness = db.pages.size() < 2 ? 1.0
                                    : page.points.empty()
                                        ? 0.0
                                        : static_cast<double>(distinct[p]) / page.points.size();
    }
    if (std::all_of(keep.begin(), keep.end(), [](uint8_t k) { return k != 0; })) return;
    cv::Mat descriptors;
    std::vector<int> entryPage, entryPoint;
    for (size_t e = 0; e < keep.size(); ++e) {
        if (!keep[e]) continue;
        descriptors.push_back(db.descriptors.row(static_cast<int>(e)));
        entryPage.push_back(db.entryPage[e]);
        entryPoint.push_back(db.entryPoint[e]);
    }
    db.descriptors = descriptors;
    db.entryPage = std::move(entryPage);
    db.entryPoint = std::move(entryPoint);
    db.index.Build(db.descriptors);
}

// The appearance copies are zero-mean and of unit norm, so their correlation over the whole page
// is a dot product: one matrix product per appearance size gives every pair at once.
void FindLookAlikes(PageDatabase& db) {
    db.lookAlikes.assign(db.pages.size(), {});
    std::vector<bool> grouped(db.pages.size(), false);
    for (size_t first = 0; first < db.pages.size(); ++first) {
        if (grouped[first]) continue;
        const cv::Size size = db.pages[first].appearance.size();
        std::vector<int> group;
        for (size_t p = first; p < db.pages.size(); ++p)
            if (!grouped[p] && db.pages[p].appearance.size() == size) {
                grouped[p] = true;
                group.push_back(static_cast<int>(p));
            }
        if (group.size() < 2 || size.area() == 0) continue;
        cv::Mat rows(static_cast<int>(group.size()), size.area(), CV_32F);
        for (size_t g = 0; g < group.size(); ++g)
            db.pages[static_cast<size_t>(group[g])].appearance.reshape(1, 1).copyTo(
                rows.row(static_cast<int>(g)));
        cv::Mat alike;
        cv::gemm(rows, rows, 1.0, cv::noArray(), 0.0, alike, cv::GEMM_2_T);
        for (size_t g = 0; g < group.size(); ++g) {
            std::vector<int> order;
            for (size_t o = 0; o < group.size(); ++o)
                if (o != g) order.push_back(static_cast<int>(o));
            const float* score = alike.ptr<float>(static_cast<int>(g));
            const size_t keep = std::min<size_t>(order.size(), kLookAlikes);
            std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                              [&](int a, int b) { return score[a] > score[b]; });
            std::vector<int>& out = db.lookAlikes[static_cast<size_t>(group[g])];
            for (size_t k = 0; k < keep; ++k) out.push_back(group[static_cast<size_t>(order[k])]);
        }
    }
}

}  // namespace

DatabaseLoad BuildPageDatabase(const std::vector<PageFile>& files, const std::filesystem::path& cacheDir,
                               int threads) {
    DatabaseLoad load;
    if (files.empty()) {
        load.error = "no catalogue pages to recognise (the page list is empty)";
        return load;
    }
    const int workers =
        std::clamp(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()), 1,
                   threads > 0 ? threads : 6);
    auto db = std::make_unique<PageDatabase>();
    db->pages.resize(files.size());
    // Per page file, why it cannot be used (empty: it can). Such a page is left out of the
    // database with one line, and the others are still recognised.
    std::vector<std::string> faults(files.size());
    std::vector<PendingPage> pending;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string where = files[i].path.string();
        std::ifstream in(files[i].path, std::ios::binary);
        std::vector<uint8_t> bytes;
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (!in.is_open() || in.bad()) {
            faults[i] = where + ": cannot read the page file";
            continue;
        }
        if (bytes.empty()) {
            faults[i] = where + ": the page file is empty";
            continue;
        }
        const uint64_t hash = PageHash(bytes);
        const std::filesystem::path cacheFile = CacheFile(cacheDir, hash);
        if (auto cached = ReadCachedPage(cacheFile)) {
            db->pages[i] = std::move(*cached);
            db->pages[i].name = files[i].name;
            continue;
        }
        pending.push_back({i, cacheFile});
    }

    if (!pending.empty()) {
        std::atomic<size_t> next{0};
        std::atomic<bool> cacheFailed{false};
        auto work = [&] {
            for (size_t k = next++; k < pending.size(); k = next++) {
                PendingPage& p = pending[k];
                const std::string where = files[p.slot].path.string();
                std::string reason;
                const cv::Mat grey = DecodePage(files[p.slot].path, &reason);
                if (grey.empty()) {
                    faults[p.slot] = where + ": " + reason;
                    continue;
                }
                try {
                    db->pages[p.slot] = TrainPage(grey, files[p.slot].name);
                } catch (const cv::Exception&) {
                    faults[p.slot] = where + ": training the page failed inside the imaging library";
                    continue;
                }
                if (!WriteCachedPage(p.cacheFile, db->pages[p.slot])) cacheFailed = true;
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < std::min<int>(workers, static_cast<int>(pending.size())); ++t)
            pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
        if (cacheFailed)
            load.warning =
                cacheDir.string() + ": cannot write the page cache; pages are trained again next time";
    }
    std::vector<PageTarget> usable;
    for (size_t i = 0; i < files.size(); ++i) {
        if (faults[i].empty())
            usable.push_back(std::move(db->pages[i]));
        else
            load.skipped.push_back(faults[i]);
    }
    if (usable.empty()) {
        load.error = "no readable catalogue page (" + load.skipped.front() + ")";
        return load;
    }
    db->pages = std::move(usable);

    std::vector<cv::Mat> blocks;
    for (size_t p = 0; p < db->pages.size(); ++p) {
        const PageTarget& page = db->pages[p];
        if (page.descriptors.rows == 0) continue;
        blocks.push_back(page.descriptors);
        for (int i = 0; i < page.descriptors.rows; ++i) {
            db->entryPage.push_back(static_cast<int>(p));
            db->entryPoint.push_back(i);
        }
    }
    if (!blocks.empty()) cv::vconcat(blocks, db->descriptors);
    db->index.Build(db->descriptors);
    MeasureDistinctnessAndPrune(*db, workers);
    FindLookAlikes(*db);
    load.database = std::move(db);
    return load;
}

}  // namespace ardeno::recogniser
