// The printable catalogue: every page image placed full-bleed on an A4 page of one PDF.
// Deterministic (fixed metadata dates), so the committed PDF only changes with the pages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace ardeno::pagegen {

// Empty on success, otherwise a one-line message naming the file.
std::string WriteCataloguePdf(const std::filesystem::path& file, const std::vector<cv::Mat>& pages);

}  // namespace ardeno::pagegen
