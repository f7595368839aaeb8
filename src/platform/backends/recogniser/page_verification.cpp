// Geometry and appearance checks of a page estimate.
#include "platform/backends/recogniser/page_verification.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/page_training.h"

namespace ardeno::recogniser {

namespace {

// The lower bound drops quads too small to be believed: in a 640x480 frame, 0.015 asks for at
// least 4608 square pixels. The upper bound is far above 1 because corners may lie outside the
// frame when the camera is close.
constexpr double kMinAreaShare = 0.015;  // of the frame
constexpr double kMaxAreaShare = 30.0;
constexpr double kMinAngle = 25.0, kMaxAngle = 155.0;  // interior angles, degrees
constexpr double kMaxOppositeRatio = 4.0;

// Turn at b on the way from a through b to c, as the z part of the cross product of the two edges.
// With y down, (0,0), (1,0), (1,1) gives +1, a clockwise turn. Zero means three points in line.
double Cross(cv::Point2f a, cv::Point2f b, cv::Point2f c) {
    const cv::Point2f u = b - a, v = c - b;
    return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
}

}  // namespace

// The tests run from cheap to costly, and later ones lean on earlier ones. Non-finite corners go
// first because a NaN fails every comparison and would slip past the turn test. Four clockwise
// turns then make the quad convex, so the area and the angles below are well defined.
bool GeometryIsSound(const Quad& q, cv::Size frame) {
    for (const auto& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // Clockwise on screen (y down) for an upright, unmirrored page: every turn has the same sign.
    for (int i = 0; i < 4; ++i)
        if (Cross(q[static_cast<size_t>(i)], q[static_cast<size_t>((i + 1) % 4)],
                  q[static_cast<size_t>((i + 2) % 4)]) <= 0)
            return false;
    std::vector<cv::Point2f> poly(q.begin(), q.end());
    const double area = cv::contourArea(poly);
    const double frameArea = static_cast<double>(frame.width) * frame.height;
    if (area < kMinAreaShare * frameArea || area > kMaxAreaShare * frameArea) return false;
    double sides[4];
    // Walks the corners, measuring the interior angle at b between the edges to its two
    // neighbours. sides[i] is the edge from corner i to the next, so 0 and 2 are opposite, as are
    // 1 and 3.
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = q[static_cast<size_t>((i + 3) % 4)], b = q[static_cast<size_t>(i)],
                          c = q[static_cast<size_t>((i + 1) % 4)];
        const cv::Point2f u = a - b, v = c - b;
        const double nu = std::hypot(u.x, u.y), nv = std::hypot(v.x, v.y);
        // Guards the division below and the side ratios after the loop.
        if (nu < 1e-3 || nv < 1e-3) return false;
        // Rounding can push the cosine just past 1, where acos gives NaN, and a NaN angle would
        // pass both limits; hence the clamp.
        const double angle =
            std::acos(std::clamp((u.x * v.x + u.y * v.y) / (nu * nv), -1.0, 1.0)) * 180.0 / CV_PI;
        if (angle < kMinAngle || angle > kMaxAngle) return false;
        sides[i] = nv;
    }
    // Strong perspective shortens the far edge: opposite sides of 100 and 350 pixels give 3.5 and
    // pass, 100 and 450 give 4.5 and fail.
    const double r1 = std::max(sides[0], sides[2]) / std::min(sides[0], sides[2]);
    const double r2 = std::max(sides[1], sides[3]) / std::min(sides[1], sides[3]);
    return r1 <= kMaxOppositeRatio && r2 <= kMaxOppositeRatio;
}

AppearanceFrame MakeAppearanceFrame(const cv::Mat& grey) {
    AppearanceFrame out;
    out.scale = 0.25;
    cv::Mat small;
    cv::resize(grey, small, cv::Size(std::max(1, grey.cols / 4), std::max(1, grey.rows / 4)), 0, 0,
               cv::INTER_AREA);
    small.convertTo(out.small, CV_32F);
    // The integer division rounds the size down, so the scale is taken from the width really made:
    // 642 columns become 160, a scale of about 0.2492 rather than 0.25.
    out.scale = static_cast<double>(small.cols) / grey.cols;
    return out;
}

namespace {

// The frame warped into the page's low-resolution grid; -1000 where the page lies outside it.
cv::Mat Warp(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page,
             const PageCurl& curl) {
    cv::Mat pixels;
    const cv::Size size = page.appearance.size();
    const double upX = static_cast<double>(page.workSize.width) / size.width;
    const double upY = static_cast<double>(page.workSize.height) / size.height;
    // Maps pixel centres, not corners: with upX = 8, grid pixel 0 lands at 3.5, the middle of
    // working pixels 0 to 7. Without the half-pixel terms the rectified page would sit slightly
    // off its appearance.
    const cv::Matx33d appToWork(upX, 0, 0.5 * upX - 0.5, 0, upY, 0.5 * upY - 0.5, 0, 0, 1);
    const double s = frame.scale;
    const cv::Matx33d frameToSmall(s, 0, 0.5 * s - 0.5, 0, s, 0.5 * s - 0.5, 0, 0, 1);
    if (curl.Flat()) {
        // Read right to left: page grid to working pixels, to frame, to shrunken frame. That runs
        // from destination to source, which is why the warp is given WARP_INVERSE_MAP.
        const cv::Matx33d map = frameToSmall * workToFrame * appToWork;
        cv::warpPerspective(frame.small, pixels, map, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_CONSTANT, -1000.0);
    } else {
        // A curl is no homography, so each grid point is bent in working pixels first and then
        // projected. The points must be pushed row by row, since the map below reads them in that
        // order.
        std::vector<cv::Point2f> grid, seen;
        grid.reserve(static_cast<size_t>(size.area()));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                grid.push_back(curl.Apply(cv::Point2f(static_cast<float>(upX * x + 0.5 * upX - 0.5),
                                                      static_cast<float>(upY * y + 0.5 * upY - 0.5)),
                                          page.workSize));
        cv::perspectiveTransform(grid, seen, frameToSmall * workToFrame);
        // This header borrows the memory of seen without copying, so seen must stay alive and
        // unchanged until remap returns.
        const cv::Mat map(size, CV_32FC2, seen.data());
        cv::remap(frame.small, pixels, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, -1000.0);
    }
    return pixels;
}

// Outside the compared part: the mean of what is inside, so the band-pass adds no false edge there.
RectifiedPage Compared(cv::Mat pixels, cv::Mat inside) {
    RectifiedPage out;
    out.pixels = std::move(pixels);
    out.inside = std::move(inside);
    out.pixels.setTo(cv::mean(out.pixels, out.inside), ~out.inside);
    RemoveBroadShading(out.pixels);
    return out;
}

// The part of the rectified frame hidden by something flat: the pixels whose neighbourhood varies
// far less than the page's textured parts do there, in pieces large enough to be a hand or a
// sheet laid over the page, widened over the cover's own edge.
cv::Mat CoveredPart(const cv::Mat& pixels, const cv::Mat& inside) {
    constexpr int kWindow = 5;            // neighbourhood, grid pixels
    constexpr double kFlatShare = 0.12;   // of the textured parts' variation
    constexpr double kLeastFlat = 0.6;    // grey levels: about a camera's noise at this scale
    constexpr double kLeastPiece = 0.08;  // of the page's grid
    constexpr int kEdge = 3;              // grid pixels the cover's edge spreads over
    // Works on a copy because the caller still needs its pixels, with the outside marker, for the
    // comparison. The fill keeps the -1000 marker from looking like strong texture along the
    // frame's edge.
    cv::Mat filled = pixels.clone();
    filled.setTo(cv::mean(pixels, inside), ~inside);
    cv::Mat mean, meanSquare;
    cv::boxFilter(filled, mean, CV_32F, cv::Size(kWindow, kWindow), cv::Point(-1, -1), true,
                  cv::BORDER_REPLICATE);
    cv::boxFilter(filled.mul(filled), meanSquare, CV_32F, cv::Size(kWindow, kWindow), cv::Point(-1, -1), true,
                  cv::BORDER_REPLICATE);
    // Variance as the mean of squares less the square of the mean. Rounding can leave it slightly
    // negative on flat areas, so it is clamped before the root.
    cv::Mat spread = meanSquare - mean.mul(mean);
    cv::max(spread, 0.0, spread);
    cv::sqrt(spread, spread);
    std::vector<float> seen;
    for (int y = 0; y < spread.rows; ++y)
        for (int x = 0; x < spread.cols; ++x)
            if (inside.at<uint8_t>(y, x)) seen.push_back(spread.at<float>(y, x));
    if (seen.empty()) return cv::Mat::zeros(pixels.size(), CV_8U);
    // The 90th percentile of the variation stands for the textured parts: of 1000 inside pixels,
    // the element at index 900. The index stays below the size for a non-empty list.
    auto textured = seen.begin() + static_cast<std::ptrdiff_t>(seen.size() * 9 / 10);
    std::nth_element(seen.begin(), textured, seen.end());
    // With textured parts at 20 grey levels the limit is 2.4; at 3 the share gives only 0.36, so
    // the floor of 0.6 applies.
    const double flatBelow = std::max(kLeastFlat, kFlatShare * *textured);
    cv::Mat flat = (spread < flatBelow) & inside;
    cv::Mat labels, stats, centroids;
    const int pieces = cv::connectedComponentsWithStats(flat, labels, stats, centroids, 8, CV_32S);
    cv::Mat covered = cv::Mat::zeros(pixels.size(), CV_8U);
    // Label 0 is the background, so pieces start at 1.
    for (int k = 1; k < pieces; ++k)
        if (stats.at<int>(k, cv::CC_STAT_AREA) >= kLeastPiece * pixels.size().area())
            covered.setTo(255, labels == k);
    // Windows straddling the cover's edge vary strongly and are not marked flat, so each piece is
    // grown by 3 pixels on every side, then cut back to the inside.
    cv::dilate(covered, covered,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * kEdge + 1, 2 * kEdge + 1)));
    return covered & inside;
}

}  // namespace

RectifiedPage Rectify(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page,
                      double minInsideShare, const PageCurl& curl) {
    cv::Mat pixels = Warp(frame, workToFrame, page, curl);
    // Grey levels are not negative, so the sign alone separates frame pixels from the -1000
    // marker.
    cv::Mat inside = pixels >= 0;
    if (cv::countNonZero(inside) < minInsideShare * pixels.size().area()) return {};
    return Compared(std::move(pixels), std::move(inside));
}

RectifiedPage RectifyUncovered(const AppearanceFrame& frame, const cv::Matx33d& workToFrame,
                               const PageTarget& page, double minVisibleDetail, const PageCurl& curl) {
    constexpr double kLeastCover = 0.15;  // of the page: less is no cover worth leaving out
    cv::Mat pixels = Warp(frame, workToFrame, page, curl);
    const cv::Mat inside = pixels >= 0;
    const cv::Mat covered = CoveredPart(pixels, inside);
    if (cv::countNonZero(covered) < kLeastCover * pixels.size().area()) return {};
    cv::Mat visible = inside & ~covered;
    // The page's own blank parts tell nothing either way: what counts is how much of its detail
    // is left to compare.
    const cv::Mat detail = page.appearance.mul(page.appearance);
    // Squared appearance values weigh each pixel by its detail: a cover over a blank margin costs
    // almost nothing, one over a dense picture costs much.
    cv::Mat seen = cv::Mat::zeros(detail.size(), detail.type());
    detail.copyTo(seen, visible);
    const double left = cv::sum(seen)[0], all = cv::sum(detail)[0];
    if (all <= 0 || left < minVisibleDetail * all) return {};
    return Compared(std::move(pixels), std::move(visible));
}

// An empty rectification scores -1, the worst value, so callers can pass on a refused page without
// a check of their own.
double Correlation(const RectifiedPage& seen, const PageTarget& page) {
    if (seen.pixels.empty() || seen.pixels.size() != page.appearance.size()) return -1.0;
    const cv::Size size = page.appearance.size();
    // Both means are retaken over the mask, because a page normalised over its whole grid need not
    // have zero mean on the visible part.
    const cv::Scalar meanSeen = cv::mean(seen.pixels, seen.inside),
                     meanPage = cv::mean(page.appearance, seen.inside);
    double dot = 0, normSeen = 0, normPage = 0;
    for (int y = 0; y < size.height; ++y) {
        const float* a = seen.pixels.ptr<float>(y);
        const float* b = page.appearance.ptr<float>(y);
        const uint8_t* m = seen.inside.ptr<uint8_t>(y);
        for (int x = 0; x < size.width; ++x) {
            if (!m[x]) continue;
            const double u = a[x] - meanSeen[0], v = b[x] - meanPage[0];
            dot += u * v;
            normSeen += u * u;
            normPage += v * v;
        }
    }
    // A uniform region has no variation to correlate, and dividing by its norm would be
    // meaningless.
    if (normSeen < 1e-9 || normPage < 1e-12) return -1.0;
    return dot / std::sqrt(normSeen * normPage);
}

double AppearanceScore(const AppearanceFrame& frame, const cv::Matx33d& workToFrame, const PageTarget& page,
                       double minInsideShare) {
    return Correlation(Rectify(frame, workToFrame, page, minInsideShare), page);
}

}  // namespace ardeno::recogniser
