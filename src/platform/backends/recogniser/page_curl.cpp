// Curl fitting: Gauss-Newton over the homography and the arc together, on the matches the current
// model places within a tolerance that tightens round by round.
#include "platform/backends/recogniser/page_curl.h"

#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

namespace {

constexpr float kCloseFramePixels = 3.0f;
// Match tolerances in frame pixels: loose first (the bulge of a bent page is far off the flat
// fit), then tight.
constexpr double kRounds[] = {24.0, 12.0, 6.0, 4.0};
constexpr int kStepsPerRound = 3;
constexpr double kMaxCurlShare = 0.2;  // of the page's height: more is no page held in a hand

// The model in normalised units (page and frame coordinates divided by the page's work height and
// the frame scale) so that every parameter is of order one: 8 homography entries, then the arc.
using Params = std::array<double, 10>;

cv::Point2d See(const Params& m, cv::Point2d p, double w, double h) {
    const double x = p.x + m[9] * std::sin(CV_PI * p.y / h), y = p.y + m[8] * std::sin(CV_PI * p.x / w);
    const double z = m[6] * x + m[7] * y + 1;
    return {(m[0] * x + m[1] * y + m[2]) / z, (m[3] * x + m[4] * y + m[5]) / z};
}

int CountClose(const Params& m, const std::vector<cv::Point2d>& work, const std::vector<cv::Point2d>& frame,
               double w, double h, double tolerance) {
    int close = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        const cv::Point2d e = See(m, work[i], w, h) - frame[i];
        close += e.dot(e) <= tolerance * tolerance;
    }
    return close;
}

}  // namespace

cv::Point2f PageCurl::Apply(cv::Point2f p, cv::Size work) const {
    return {p.x + static_cast<float>(across * std::sin(CV_PI * p.y / work.height)),
            p.y + static_cast<float>(along * std::sin(CV_PI * p.x / work.width))};
}

cv::Point2f SeenMiddle(const std::array<cv::Point2f, 4>& corners, cv::Size work, const PageCurl& curl) {
    const float w = static_cast<float>(work.width), h = static_cast<float>(work.height);
    const cv::Point2f page[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const cv::Matx33d toFrame(cv::getPerspectiveTransform(page, corners.data()));
    const cv::Point2f middle = curl.Apply({0.5f * w, 0.5f * h}, work);
    const cv::Vec3d seen = toFrame * cv::Vec3d(middle.x, middle.y, 1);
    if (std::abs(seen[2]) < 1e-12) return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return {static_cast<float>(seen[0] / seen[2]), static_cast<float>(seen[1] / seen[2])};
}

CurledFit FitCurl(const cv::Matx33d& flat, const std::vector<cv::Point2f>& work,
                  const std::vector<cv::Point2f>& frame, cv::Size size) {
    const double pageScale = size.height, frameScale = 500.0;
    const double w = size.width / pageScale, h = 1.0;
    std::vector<cv::Point2d> pw, pf;
    for (size_t i = 0; i < work.size(); ++i) {
        pw.emplace_back(work[i].x / pageScale, work[i].y / pageScale);
        pf.emplace_back(frame[i].x / frameScale, frame[i].y / frameScale);
    }
    // The flat homography in normalised units.
    const cv::Matx33d n = cv::Matx33d(1 / frameScale, 0, 0, 0, 1 / frameScale, 0, 0, 0, 1) * flat *
                          cv::Matx33d(pageScale, 0, 0, 0, pageScale, 0, 0, 0, 1);
    Params m{};
    for (int k = 0; k < 8; ++k) m[static_cast<size_t>(k)] = n(k / 3, k % 3) / n(2, 2);
    const double closeNorm = kCloseFramePixels / frameScale;
    CurledFit best{flat, {}, CountClose(m, pw, pf, w, h, closeNorm)};
    if (work.size() < 12) return best;
    for (double tolerance : kRounds) {
        const double t = tolerance / frameScale;
        for (int step = 0; step < kStepsPerRound; ++step) {
            cv::Matx<double, 10, 10> jtj = cv::Matx<double, 10, 10>::zeros();
            cv::Matx<double, 10, 1> jtr = cv::Matx<double, 10, 1>::zeros();
            int used = 0;
            for (size_t i = 0; i < pw.size(); ++i) {
                const cv::Point2d r = See(m, pw[i], w, h) - pf[i];
                if (r.dot(r) > t * t) continue;
                ++used;
                cv::Matx<double, 2, 10> j;
                for (size_t k = 0; k < 10; ++k) {
                    Params moved = m;
                    moved[k] += 1e-6;
                    const cv::Point2d d = (See(moved, pw[i], w, h) - pf[i] - r) * 1e6;
                    j(0, static_cast<int>(k)) = d.x;
                    j(1, static_cast<int>(k)) = d.y;
                }
                jtj += j.t() * j;
                jtr += j.t() * cv::Matx21d(r.x, r.y);
            }
            if (used < 12) return best;
            for (int k = 0; k < 10; ++k) jtj(k, k) *= 1.0 + 1e-3;
            cv::Matx<double, 10, 1> delta;
            if (!cv::solve(jtj, -jtr, delta, cv::DECOMP_CHOLESKY)) return best;
            for (size_t k = 0; k < 10; ++k) m[k] += delta(static_cast<int>(k));
        }
    }
    if (std::abs(m[8]) > kMaxCurlShare * h || std::abs(m[9]) > kMaxCurlShare * h) return best;
    const int close = CountClose(m, pw, pf, w, h, closeNorm);
    if (close <= best.inliers) return best;
    const cv::Matx33d fitted(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], 1);
    const cv::Matx33d back = cv::Matx33d(frameScale, 0, 0, 0, frameScale, 0, 0, 0, 1) * fitted *
                             cv::Matx33d(1 / pageScale, 0, 0, 0, 1 / pageScale, 0, 0, 0, 1);
    return {back, {m[8] * pageScale, m[9] * pageScale}, close};
}

}  // namespace ardeno::recogniser
