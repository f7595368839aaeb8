// The page database's index: all descriptors of the trained pages in one hash index, the
// distinctness of every page (on a few threads) with the ambiguous points pruned, and each page's
// look-alikes; then the same for the pages' smeared looks, one database per smear direction. The
// pages come from the page files (page_database_files.cpp) or a trained-pages file.
#include "platform/backends/recogniser/page_database.h"

#include <algorithm>
#include <span>
#include <thread>

namespace ardeno::recogniser {

namespace {

// Turns a list of page files into a searchable database. Trained pages come from the cache or from
// worker threads that write into slots reserved beforehand; their descriptors are then stacked
// into one matrix, with two parallel lists telling which page and point each row belongs to. The
// index is built over that matrix, used to find points that pages have in common, and built again
// if some are dropped. Matrix, lists and index must change together, because the index returns row
// numbers.
constexpr int kDistinctDistance = 64;
// Points nearer than this to another page's point are dropped. At a distance of 20 a point goes,
// at 50 it stays without counting as distinct, and at 70 it stays and counts.
constexpr int kAmbiguousDistance = 32;

// Per indexed point, the distance to the nearest point of another page, on a few threads (a
// thousand-page database holds some 360,000 points).
std::vector<int> NearestOfOtherPages(const PageDatabase& db, int threads) {
    const int rows = db.descriptors.rows;
    // Fewer than 40,000 rows stay on the calling thread; 60,000 give three chunks if that many
    // threads are allowed.
    const int chunks = std::clamp(rows / 20000, 1, std::max(1, threads));
    std::vector<std::vector<int>> parts(static_cast<size_t>(chunks));
    auto work = [&](int chunk) {
        // Widened to 64 bits because rows times chunk could overflow an int. One chunk's end is
        // the next one's beginning, so no row is missed or done twice.
        const int begin = static_cast<int>(static_cast<int64_t>(rows) * chunk / chunks);
        const int end = static_cast<int>(static_cast<int64_t>(rows) * (chunk + 1) / chunks);
        // The query groups are cut to the chunk's rows, but the entry groups stay whole, since the
        // index returns ids from the entire database. Threads share just the read-only index and
        // write to separate parts.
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
    // Joined in chunk order, so that element e belongs to database row e.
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
            // Distance and bucket probing are both symmetric, so the point on the other page is
            // dropped as well, not just one of the two.
            if (nearest[e] < kAmbiguousDistance) keep[e] = 0;
        }
    }
    for (size_t p = 0; p < db.pages.size(); ++p) {
        PageTarget& page = db.pages[p];
        // Measured against the page's full number of points, before pruning. A lone page has
        // nothing to be confused with and gets 1.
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
    // Row numbers shift when rows are dropped, so the index has to be rebuilt. The pages keep
    // their full point lists, which is why entryPoint still holds valid positions in them.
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
            std::partial_sort(
                order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                [&](int a, int b) { return score[a] > score[b] || (score[a] == score[b] && a < b); });
            std::vector<int>& out = db.lookAlikes[static_cast<size_t>(group[g])];
            for (size_t k = 0; k < keep; ++k) out.push_back(group[static_cast<size_t>(order[k])]);
        }
    }
}

}  // namespace

std::unique_ptr<PageDatabase> IndexPages(std::vector<PageTarget> pages, int threads) {
    auto db = std::make_unique<PageDatabase>();
    db->pages = std::move(pages);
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
    MeasureDistinctnessAndPrune(*db, threads);
    FindLookAlikes(*db);
    size_t directions = 0;
    for (const PageTarget& page : db->pages) directions = std::max(directions, page.smeared.size());
    for (size_t d = 0; d < directions; ++d) {
        std::vector<PageTarget> looks(db->pages.size());
        for (size_t p = 0; p < db->pages.size(); ++p) {
            const PageTarget& page = db->pages[p];
            looks[p] = d < page.smeared.size() ? page.smeared[d] : PageTarget{};
            looks[p].name = page.name;
        }
        db->smeared.push_back(IndexPages(std::move(looks), threads));
    }
    return db;
}

}  // namespace ardeno::recogniser
