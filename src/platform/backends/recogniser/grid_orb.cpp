// Grid-spread binary features: one pyramid, per level FAST corners bucketed into cells and taken
// round-robin (strongest first) up to the level's share, then described on that level.
#include "platform/backends/recogniser/grid_orb.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

namespace {

constexpr int kBorder = 18;  // keypoints closer to a level's edge are dropped

// Strongest first; equal scores (common: FAST scores are small integers) in an order scrambled by
// position, so that the order, and with it the corners picked, is the same with every standard
// library's sort, and ties are not settled in favour of one side of the cell.
uint32_t TieRank(const cv::KeyPoint& k) {
    const uint32_t x = static_cast<uint32_t>(k.pt.x), y = static_cast<uint32_t>(k.pt.y);
    return (x * 73856093u) ^ (y * 19349663u);
}

bool StrongerFirst(const cv::KeyPoint& a, const cv::KeyPoint& b) {
    if (a.response != b.response) return a.response > b.response;
    const uint32_t ra = TieRank(a), rb = TieRank(b);
    if (ra != rb) return ra < rb;
    if (a.pt.y != b.pt.y) return a.pt.y < b.pt.y;
    return a.pt.x < b.pt.x;
}

std::vector<cv::KeyPoint> PickSpread(std::vector<cv::KeyPoint> corners, cv::Size size, int cellSize,
                                     int quota) {
    const int cols = std::max(1, (size.width + cellSize - 1) / cellSize);
    const int rows = std::max(1, (size.height + cellSize - 1) / cellSize);
    std::vector<std::vector<cv::KeyPoint>> cells(static_cast<size_t>(cols * rows));
    for (const cv::KeyPoint& kp : corners) {
        int cx = std::min(cols - 1, static_cast<int>(kp.pt.x) / cellSize);
        int cy = std::min(rows - 1, static_cast<int>(kp.pt.y) / cellSize);
        cells[static_cast<size_t>(cy * cols + cx)].push_back(kp);
    }
    size_t deepest = 0;
    for (auto& cell : cells) {
        std::sort(cell.begin(), cell.end(), StrongerFirst);
        deepest = std::max(deepest, cell.size());
    }
    std::vector<cv::KeyPoint> picked;
    picked.reserve(static_cast<size_t>(quota));
    for (size_t rank = 0; rank < deepest && static_cast<int>(picked.size()) < quota; ++rank) {
        for (const auto& cell : cells) {
            if (rank < cell.size()) picked.push_back(cell[rank]);
            if (static_cast<int>(picked.size()) >= quota) break;
        }
    }
    return picked;
}

// Orientation by intensity centroid over a disc of radius kAngleRadius: the descriptor is taken
// along it, so the same corner gives the same bits at any roll of the camera.
constexpr int kAngleRadius = 15;

// atan2 in degrees, 0..360, by a 7th-order polynomial (error about 0.01 degree), computed here
// rather than by the imaging library, whose WebAssembly build swaps in the exact atan2: the same
// corner then gets the same angle, and so the same descriptor, in every build.
float AngleDegrees(float y, float x) {
    constexpr float kDegrees = static_cast<float>(180 / CV_PI);
    constexpr float p1 = 0.9997878412794807f * kDegrees, p3 = -0.3258083974640975f * kDegrees,
                    p5 = 0.1555786518463281f * kDegrees, p7 = -0.04432655554792128f * kDegrees;
    const float ax = std::abs(x), ay = std::abs(y);
    float a;
    if (ax >= ay) {
        const float c = ay / (ax + static_cast<float>(DBL_EPSILON)), c2 = c * c;
        a = (((p7 * c2 + p5) * c2 + p3) * c2 + p1) * c;
    } else {
        const float c = ax / (ay + static_cast<float>(DBL_EPSILON)), c2 = c * c;
        a = 90.f - (((p7 * c2 + p5) * c2 + p3) * c2 + p1) * c;
    }
    if (x < 0) a = 180.f - a;
    if (y < 0) a = 360.f - a;
    return a;
}

void AssignAngles(const cv::Mat& level, std::vector<cv::KeyPoint>& points) {
    int extent[kAngleRadius + 1];
    for (int dy = 0; dy <= kAngleRadius; ++dy)
        extent[dy] = static_cast<int>(std::sqrt(static_cast<double>(kAngleRadius * kAngleRadius - dy * dy)));
    for (cv::KeyPoint& kp : points) {
        const int cx = cvRound(kp.pt.x), cy = cvRound(kp.pt.y);
        long m10 = 0, m01 = 0;
        for (int dy = -kAngleRadius; dy <= kAngleRadius; ++dy) {
            const uint8_t* row = level.ptr<uint8_t>(cy + dy);
            const int w = extent[std::abs(dy)];
            for (int dx = -w; dx <= w; ++dx) {
                const int v = row[cx + dx];
                m10 += dx * v;
                m01 += dy * v;
            }
        }
        kp.angle = AngleDegrees(static_cast<float>(m01), static_cast<float>(m10));
    }
}

}  // namespace

GridOrbExtractor::GridOrbExtractor(const GridOrbSettings& settings)
    : settings_(settings),
      describer_(cv::ORB::create(settings.maxFeatures, 1.2f, 1, kBorder, 0, 2, cv::ORB::FAST_SCORE, 31,
                                 settings.fastThreshold)) {}

Features GridOrbExtractor::Extract(const cv::Mat& grey, int maxFeatures) const {
    Features out;
    const int levels = settings_.levels;
    const double factor = 1.0 / settings_.scaleFactor;
    const int budget = maxFeatures > 0 ? maxFeatures : settings_.maxFeatures;
    // Shares form a geometric series that sums to the budget, which needs a scaleFactor above 1.
    // With a factor of 2, three levels and a budget of 700, they are 400, 200 and 100.
    double share = budget * (1.0 - factor) / (1.0 - std::pow(factor, levels));
    std::vector<cv::Mat> descriptorBlocks;
    cv::Mat level = grey;
    double scale = 1.0;
    for (int l = 0; l < levels; ++l) {
        if (l > 0) {
            scale *= settings_.scaleFactor;
            cv::Size size(cvRound(grey.cols / scale), cvRound(grey.rows / scale));
            // Stops at the first level under 44 pixels on a side, since further levels would only
            // be smaller.
            if (size.width < 2 * kBorder + 8 || size.height < 2 * kBorder + 8) break;
            // Resizing from the full image each time avoids piling up the blur of repeated
            // resampling.
            cv::resize(grey, level, size, 0, 0, cv::INTER_LINEAR);
        }
        const int quota = std::max(1, cvRound(share));
        // The share shrinks before the early continues below, so a level without corners does not
        // pass its larger share to the next.
        share *= factor;
        std::vector<cv::KeyPoint> corners;
        cv::FAST(level, corners, settings_.fastThreshold, true);
        corners.erase(std::remove_if(corners.begin(), corners.end(),
                                     [&](const cv::KeyPoint& kp) {
                                         return kp.pt.x < kBorder || kp.pt.y < kBorder ||
                                                kp.pt.x >= level.cols - kBorder ||
                                                kp.pt.y >= level.rows - kBorder;
                                     }),
                      corners.end());
        std::vector<cv::KeyPoint> picked =
            PickSpread(std::move(corners), level.size(), settings_.cellSize, quota);
        if (picked.empty()) continue;
        AssignAngles(level, picked);
        cv::Mat descriptors;
        describer_->compute(level, picked, descriptors);
        // compute may remove points it cannot describe, so the list is checked again; the points
        // that remain match the descriptor rows.
        if (picked.empty()) continue;
        for (cv::KeyPoint& kp : picked) {
            // Only after describing are points moved to full-image coordinates, because compute
            // needs them in this level's pixels. At scale 2, (50, 20) becomes (100, 40) with size
            // 62.
            kp.pt *= static_cast<float>(scale);
            kp.size = static_cast<float>(31.0 * scale);
            kp.octave = l;
            out.keypoints.push_back(kp);
        }
        descriptorBlocks.push_back(descriptors);
    }
    // Blocks are joined in the order their keypoints were added, so row i describes keypoint i.
    // Without any blocks the descriptors stay empty.
    if (!descriptorBlocks.empty()) cv::vconcat(descriptorBlocks, out.descriptors);
    return out;
}

}  // namespace ardeno::recogniser
