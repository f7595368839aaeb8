// The page database: every page trained (or read from the cache or a trained-pages file), their
// descriptors in one hash index, and which page and point each indexed descriptor belongs to; the
// same for the pages' smeared looks.
// Built once by the recogniser; read-only afterwards. A page file that cannot be read or trained is left out
// with a one-line message naming it; only when no page is left does the build fail.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/recogniser/lsh_index.h"
#include "platform/backends/recogniser/page_target.h"
#include "platform/page_recogniser.h"

namespace ardeno::recogniser {

inline constexpr int kLookAlikes = 16;

struct PageDatabase {
    std::vector<PageTarget> pages;
    cv::Mat descriptors;          // every kept point of every page, page after page
    std::vector<int> entryPage;   // per descriptor row: its page
    std::vector<int> entryPoint;  // per descriptor row: its point within the page
    // Per page: the other pages whose appearance is closest to it (at most kLookAlikes), most
    // alike first. Detection compares a claimed page against these rather than against every page.
    std::vector<std::vector<int>> lookAlikes;
    LshIndex index;
    // Per smear direction: the pages' smeared looks along it, indexed as a database of their own
    // with the same page numbers (a page without looks is an empty entry). Empty when no page has
    // them. Each direction apart, so a page's looks along other directions are not its rivals.
    std::vector<std::unique_ptr<PageDatabase>> smeared;
};

struct DatabaseLoad {
    std::unique_ptr<PageDatabase> database;
    std::string error;
    std::string warning;
    std::vector<std::string> skipped;  // one line per page file left out, naming it
};

// From page files: trained pages from the cache, the others trained and cached, then indexed.
DatabaseLoad BuildPageDatabase(const std::vector<PageFile>& files, const std::filesystem::path& cacheDir,
                               int threads);
// Indexes pages already trained (the last step of the build above); `threads` at least 1.
std::unique_ptr<PageDatabase> IndexPages(std::vector<PageTarget> pages, int threads);

}  // namespace ardeno::recogniser
