// Shared fixture pieces for the page recogniser tests: the committed catalogue pages and one
// recogniser over them (trained once per test run, cached in the build folder).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/page_recogniser.h"
#include "platform/page_views.h"

namespace ardeno::testing {

std::filesystem::path PagesDir();
std::filesystem::path TestCacheDir();
const std::vector<OwnedImage>& PageImages();  // in page id order
PageRecogniser& SharedRecogniser();
double MaxCornerError(const PageCorners& a, const PageCorners& b);

}  // namespace ardeno::testing
