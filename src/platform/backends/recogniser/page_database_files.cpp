// Building the page database from page files: read and hash the files, take trained pages from
// the cache or train the missing ones on a few threads, then index them.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <opencv2/imgcodecs.hpp>

#include "platform/backends/recogniser/image_header.h"
#include "platform/backends/recogniser/page_cache.h"
#include "platform/backends/recogniser/page_database.h"
#include "platform/backends/recogniser/page_training.h"
#include "platform/backends/recogniser/smeared_training.h"
#include "platform/image_limits.h"

namespace ardeno::recogniser {

namespace {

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
    std::vector<PageTarget> pages(files.size());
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
            pages[i] = std::move(*cached);
            pages[i].name = files[i].name;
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
                    pages[p.slot] = TrainPage(grey, files[p.slot].name);
                    pages[p.slot].smeared = TrainSmearedLooks(grey, files[p.slot].name);
                } catch (const cv::Exception&) {
                    faults[p.slot] = where + ": training the page failed inside the imaging library";
                    continue;
                }
                if (!WriteCachedPage(p.cacheFile, pages[p.slot])) cacheFailed = true;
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
            usable.push_back(std::move(pages[i]));
        else
            load.skipped.push_back(faults[i]);
    }
    if (usable.empty()) {
        load.error = "no readable catalogue page (" + load.skipped.front() + ")";
        return load;
    }
    load.database = IndexPages(std::move(usable), workers);
    return load;
}

}  // namespace ardeno::recogniser
