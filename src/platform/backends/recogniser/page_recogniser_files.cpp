// The page recogniser from page files: a folder of pages or a list, trained or read from the cache.
#include "platform/page_recogniser.h"

#include <algorithm>

#include "platform/backends/recogniser/page_cache.h"
#include "platform/backends/recogniser/page_database.h"

namespace ardeno {

using namespace recogniser;

// Takes the files directly in the folder, not those in subfolders, and names each page by its file
// name without the extension. The extension is compared exactly, so "a.PNG" is passed over.
PageRecogniserLoad PageRecogniser::FromFolder(const std::filesystem::path& folder,
                                              const PageRecogniserOptions& options) {
    PageRecogniserLoad load;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        load.error = folder.string() + ": not a folder of catalogue pages";
        return load;
    }
    std::vector<PageFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
            files.push_back({entry.path().stem().string(), entry.path()});
    }
    // A folder that cannot be opened yields no entries, so this comes before the test for an empty
    // list; otherwise the message would blame missing pages.
    if (ec) {
        load.error = folder.string() + ": cannot list the folder (" + ec.message() + ")";
        return load;
    }
    if (files.empty()) {
        load.error = folder.string() + ": no catalogue pages (*.png) in the folder";
        return load;
    }
    // Directory order is unspecified; sorting gives the same list on each run. It compares text,
    // so "page10.png" comes before "page2.png".
    std::sort(files.begin(), files.end(),
              [](const PageFile& a, const PageFile& b) { return a.path < b.path; });
    return FromFiles(files, options);
}

PageRecogniserLoad PageRecogniser::FromFiles(const std::vector<PageFile>& pages,
                                             const PageRecogniserOptions& options) {
    PageRecogniserLoad load;
    const std::filesystem::path cacheDir = options.cacheDir.empty() ? DefaultCacheDir() : options.cacheDir;
    DatabaseLoad db = BuildPageDatabase(pages, cacheDir, options.buildThreads);
    // Moved out before the failure check, so the caller learns of skipped pages even when no
    // database came of it.
    load.skipped = std::move(db.skipped);
    if (!db.database) {
        load.error = db.error;
        return load;
    }
    load.warning = db.warning;
    load.recogniser = Wrap(std::move(db.database), options);
    return load;
}

}  // namespace ardeno
