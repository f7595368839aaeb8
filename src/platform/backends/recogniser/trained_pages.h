// The trained-pages file: every page of a database, with its name, in one file, so that a build
// without the trainer (the web build) recognises pages trained natively. A magic word, the page
// count, then per page its name and its trained-page record (the cache file's layout, training
// fingerprint included, so pages trained by another build of the recogniser are refused).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/recogniser/page_target.h"

namespace ardeno::recogniser {

struct TrainedPagesRead {
    std::vector<PageTarget> pages;  // in the file's order, named
    std::string error;              // one line naming the file, when it cannot be used
};

TrainedPagesRead ReadTrainedPages(const std::filesystem::path& file);
// False (and nothing left behind) when the file cannot be written.
bool WriteTrainedPages(const std::filesystem::path& file, const std::vector<PageTarget>& pages);

}  // namespace ardeno::recogniser
