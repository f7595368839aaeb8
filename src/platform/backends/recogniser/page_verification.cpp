// Geometry and appearance checks of a page estimate.
#include "platform/backends/recogniser/page_verification.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

namespace {

constexpr double kMinAreaShare = 0.015;  // of the frame
constexpr double kMaxAreaShare = 30.0;
constexpr double kMinAngle = 35.0, kMaxAngle = 145.0;  // interior angles, degrees
constexpr double kMaxOppositeRatio = 4.0;
constexpr double kMinInsideShare = 0.5;

double Cross(cv::Point2f a, cv::Point2f b, cv::Point2f c) {
    const cv::Point2f u = b - a, v = c - b;
    return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
}

}  // namespace

bool GeometryIsSound(const Quad& q, cv::Size frame) {
    for (const auto& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // Clockwise on screen (y down) for an upright, unmirrored page: every turn has the same sign.
    for (int i = 0; i < 4; ++i)
        if (Cross(q[static_cast<size_t>(i)], q[static_cast<size_t>((i + 1) % 4)], q[static_cast<size_t>((i + 2) % 4)]) <= 0)
            return false;
    std::vector<cv::Point2f> poly(q.begin(), q.end());
    const double area = cv::contourArea(poly);
    const double frameArea = static_cast<double>(frame.width) * frame.height;
    if (area < kMinAreaShare * frameArea || area > kMaxAreaShare * frameArea) return false;
    double sides[4];
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = q[static_cast<size_t>((i + 3) % 4)], b = q[static_cast<size_t>(i)],
                          c = q[static_cast<size_t>((i + 1) % 4)];
        const cv::Point2f u = a - b, v = c - b;
        const double nu = std::hypot(u.x, u.y), nv = std::hypot(v.x, v.y);
        if (nu < 1e-3 || nv < 1e-3) return false;
        const double angle = std::acos(std::clamp((u.x * v.x + u.y * v.y) / (nu * nv), -1.0, 1.0)) * 180.0 / CV_PI;
        if (angle < kMinAngle || angle > kMaxAngle) return false;
        sides[i] = nv;
    }
    const double r1 = std::max(sides[0], sides[2]) / std::min(sides[0], sides[2]);
    const double r2 = std::max(sides[1], sides[3]) / std::min(sides[1], sides[3]);
    return r1 <= kMaxOppositeRatio && r2 <= kMaxOppositeRatio;
}

AppearanceFrame MakeAppearanceFrame(const cv::Mat& grey) {
    AppearanceFrame out;
    out.scale = 0.25;
    cv::Mat small;
    cv::resize(grey, small, cv::Size(std::max(1, grey.cols / 4), std::max(1, grey.rows / 4)), 0, 0, cv::INTER_AREA);
    small.convertTo(out.small, CV_32F);
    out.scale = static_cast<double>(small.cols) / grey.cols;
    return out;
}

double AppearanceScore(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page) {
    const cv::Size size = page.appearance.size();
    const double up = static_cast<double>(page.workSize.width) / size.width;
    const cv::Matx33d appToWork(up, 0, 0.5 * up - 0.5, 0, static_cast<double>(page.workSize.height) / size.height,
                                0.5 * page.workSize.height / size.height - 0.5, 0, 0, 1);
    const cv::Matx33d frameToSmall(frame.scale, 0, 0.5 * frame.scale - 0.5, 0, frame.scale, 0.5 * frame.scale - 0.5, 0, 0, 1);
    const cv::Matx33d map = frameToSmall * workToFrame * appToWork;
    cv::Mat sampled, inside;
    cv::warpPerspective(frame.small, sampled, map, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, -1.0);
    inside = sampled >= 0;
    const int count = cv::countNonZero(inside);
    if (count < kMinInsideShare * size.area()) return -1.0;
    const cv::Scalar meanSeen = cv::mean(sampled, inside), meanPage = cv::mean(page.appearance, inside);
    double dot = 0, normSeen = 0, normPage = 0;
    for (int y = 0; y < size.height; ++y) {
        const float* s = sampled.ptr<float>(y);
        const float* p = page.appearance.ptr<float>(y);
        const uint8_t* m = inside.ptr<uint8_t>(y);
        for (int x = 0; x < size.width; ++x) {
            if (!m[x]) continue;
            const double a = s[x] - meanSeen[0], b = p[x] - meanPage[0];
            dot += a * b;
            normSeen += a * a;
            normPage += b * b;
        }
    }
    if (normSeen < 1e-9 || normPage < 1e-12) return -1.0;
    return dot / std::sqrt(normSeen * normPage);
}

}  // namespace ardeno::recogniser
