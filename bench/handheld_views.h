// Hand-held views for the recogniser benchmarks: a printed page as a phone held in the hand sees
// it, over photographs read from a folder at run time (a desktop-background package's pictures)
// or over printed-looking pages, one condition at a time (steep, far, motion blur, low light,
// glare, bent paper, wide-lens distortion, half covered) or several combined, and two facing
// pages in one frame. Made by this file's own renderer (not the library's view maker), with the
// true corners and the true centre of the page's surface. Deterministic for a seed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace ardeno::bench {

enum class Condition {
    Plain,
    Steep,
    Far,
    MotionBlur,
    LowLight,
    Glare,
    Bent,
    Lens,
    HalfCovered,
    Combined,
    OpenCatalogue,
    Count
};
const char* ConditionName(Condition c);
const char* ConditionRange(Condition c);

using Corners = std::array<cv::Point2f, 4>;

struct HandheldPage {
    int page = -1;
    Corners corners{};
    cv::Point2f centre;  // where the middle of the page's surface is seen
};

struct HandheldView {
    cv::Mat image;  // BGR
    std::vector<HandheldPage> pages;
    double tiltDegrees = 0, areaShare = 0, blurPixels = 0;
};

// Photographs under a folder (.jpg, .png, any depth), decoded and shrunk to at most 1920 wide.
std::vector<cv::Mat> LoadPhotos(const std::filesystem::path& folder);

class HandheldViewMaker {
public:
    HandheldViewMaker(std::vector<cv::Mat> pages, std::vector<cv::Mat> photos);
    // source: which background (photos first, then printed-looking pages; wraps around).
    // frame >= 0: that frame of a clip held in a trembling hand (same seed, same shot).
    HandheldView Make(Condition c, int page, cv::Size size, int source, uint64_t seed, int frame = -1) const;
    // No page: the background alone, under the camera effects of a random condition.
    HandheldView MakeEmpty(cv::Size size, int source, uint64_t seed) const;
    int SourceCount() const { return static_cast<int>(photos_.size()) + kPrinted; }
    size_t PhotoCount() const { return photos_.size(); }

private:
    static constexpr int kPrinted = 24;
    cv::Mat Background(cv::Size size, int source, uint64_t seed) const;
    std::vector<cv::Mat> pages_;
    std::vector<cv::Mat> photos_;
};

}  // namespace ardeno::bench
