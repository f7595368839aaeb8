// Page-view homographies and the anti-aliased page warp.
#include "platform/backends/recogniser/view_geometry.h"

#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

// Builds the homography that carries page pixels into a camera frame, and draws a page through it
// without aliasing. PageToFrameHomography chains page scaling, pose and camera into one matrix;
// WarpPageInto measures with ProjectCorners how much that matrix shrinks the page, picks a
// prefilter to suit, then resamples into the caller's frame.
cv::Matx33d PageToFrameHomography(cv::Size pageSize, cv::Size frameSize, const ViewParams& p) {
    const double f = frameSize.width * 0.5 / std::tan(p.fovDegrees * CV_PI / 360.0);
    const cv::Matx33d k(f, 0, frameSize.width * 0.5, 0, f, frameSize.height * 0.5, 0, 0, 1);
    const double hp = pageSize.height;
    // Centres the page on the origin and makes its height 1, so y runs from -0.5 to 0.5 and the
    // distance below does not depend on the page's resolution.
    const cv::Matx33d toPlane(1 / hp, 0, -pageSize.width / (2 * hp), 0, 1 / hp, -0.5, 0, 0, 1);
    const double axis = p.tiltAxisDegrees * CV_PI / 180.0;
    cv::Matx33d tilt, roll;
    cv::Rodrigues(cv::Vec3d(std::cos(axis), std::sin(axis), 0) * (p.tiltDegrees * CV_PI / 180.0), tilt);
    cv::Rodrigues(cv::Vec3d(0, 0, p.rollDegrees * CV_PI / 180.0), roll);
    const cv::Matx33d r = roll * tilt;
    // A height of 1 at distance d covers f / d pixels, so this d yields heightShare *
    // frameSize.height.
    const double d = f / (p.heightShare * frameSize.height);
    const cv::Vec3d t(p.shiftX * frameSize.width / f * d, p.shiftY * frameSize.height / f * d, d);
    // Page points have z = 0, so the rotation's third column drops out and the translation takes
    // its place.
    const cv::Matx33d rt(r(0, 0), r(0, 1), t[0], r(1, 0), r(1, 1), t[1], r(2, 0), r(2, 1), t[2]);
    return k * rt * toPlane;
}

std::array<cv::Point2f, 4> ProjectCorners(const cv::Matx33d& h, cv::Size pageSize) {
    const float w = static_cast<float>(pageSize.width), ht = static_cast<float>(pageSize.height);
    std::vector<cv::Point2f> in{{0, 0}, {w, 0}, {w, ht}, {0, ht}}, out;
    cv::perspectiveTransform(in, out, cv::Matx33d(h));
    return {out[0], out[1], out[2], out[3]};
}

void WarpPageInto(const cv::Mat& page, const cv::Matx33d& h, cv::Mat& frame) {
    // Local shrink factor: the page's projected area against its own.
    const auto c = ProjectCorners(h, page.size());
    std::vector<cv::Point2f> quad(c.begin(), c.end());
    // The root turns an area ratio into a length ratio: 1000x1000 landing on 250x250 gives 0.25,
    // which one halving below brings to 0.5.
    const double shrink = std::sqrt(std::abs(cv::contourArea(quad)) / (double(page.cols) * page.rows));
    cv::Mat source = page;
    cv::Matx33d map = h;
    if (shrink < 0.5) {
        // Halve the page first (cheap, clean), then warp the rest of the way.
        double s = shrink;
        while (s < 0.5 && source.cols > 64) {
            cv::Mat half;
            cv::pyrDown(source, half);
            source = half;
            s *= 2;
        }
        // Taken from the real sizes because pyrDown rounds up: 101 columns become 51, a factor of
        // 1.98 rather than 2.
        const double up = static_cast<double>(page.cols) / source.cols;
        map = h * cv::Matx33d(up, 0, 0, 0, static_cast<double>(page.rows) / source.rows, 0, 0, 0, 1);
    } else if (shrink < 0.9) {
        cv::Mat blurred;
        cv::GaussianBlur(source, blurred, cv::Size(0, 0), 0.5 * std::sqrt(1.0 / (shrink * shrink) - 1.0));
        source = blurred;
    }
    // Passing the frame's own size keeps its buffer, which the transparent border relies on to
    // preserve the background.
    cv::warpPerspective(source, frame, map, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
}

}  // namespace ardeno::recogniser
