// Binary features spread over the image: FAST corners picked per pyramid level in a grid of cells
// (round-robin over the cells, strongest first) and described by oriented binary descriptors.
// Used for the frames and for training the pages. The grid keeps a textured background from
// taking every feature; the keypoints are returned in level-0 pixels, octave = pyramid level.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <vector>

namespace ardeno::recogniser {

struct GridOrbSettings {
    int maxFeatures = 1000;
    int levels = 8;
    double scaleFactor = 1.2;
    int cellSize = 40;  // cell edge in pixels of each level
    int fastThreshold = 12;
};

struct Features {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;  // one 32-byte row per keypoint, CV_8U
};

class GridOrbExtractor {
public:
    explicit GridOrbExtractor(const GridOrbSettings& settings = {});
    // maxFeatures > 0 replaces the settings' budget (a region of a frame takes its share of it).
    Features Extract(const cv::Mat& grey, int maxFeatures = 0) const;
    const GridOrbSettings& Settings() const { return settings_; }

private:
    GridOrbSettings settings_;
    cv::Ptr<cv::ORB> describer_;
};

}  // namespace ardeno::recogniser
