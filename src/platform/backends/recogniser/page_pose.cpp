// Planar pose from four corners (infinitesimal plane-based solver), as rotation and translation.
#include "platform/backends/recogniser/page_pose.h"

#include <cmath>

#include <opencv2/calib3d.hpp>

namespace ardeno {

CameraIntrinsics CameraIntrinsics::FromFieldOfView(int width, int height, double horizontalFovDegrees) {
    CameraIntrinsics c;
    // Half the view angle in radians goes into the tangent: 1920 pixels across 90 degrees give 960
    // / tan(45°) = 960. The same focal length serves both axes, so pixels are taken as square.
    c.fx = c.fy = width * 0.5 / std::tan(horizontalFovDegrees * CV_PI / 360.0);
    c.cx = width * 0.5;
    c.cy = height * 0.5;
    return c;
}

}  // namespace ardeno

namespace ardeno::recogniser {

PagePose PoseFromCorners(const Quad& corners, cv::Point2f middle, const CameraIntrinsics& camera,
                         double widthMm, double heightMm) {
    const float hw = static_cast<float>(widthMm / 2), hh = static_cast<float>(heightMm / 2);
    // Paired with `corners` by index, so corner 0 must be the one at (-hw, -hh); z stays 0 because
    // the solver needs coplanar points.
    const std::vector<cv::Point3f> object{{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    const std::vector<cv::Point2f> image(corners.begin(), corners.end());
    const cv::Matx33d k(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
    cv::Vec3d rvec, tvec;
    PagePose pose;
    if (!cv::solvePnP(object, image, k, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE)) return pose;
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    // Row by row, as cv::Matx stores it.
    for (int i = 0; i < 9; ++i) pose.rotation[static_cast<size_t>(i)] = r.val[i];
    // The origin slides along the page's plane to where the ray through the seen middle meets it.
    const cv::Vec3d normal(r(0, 2), r(1, 2), r(2, 2));
    const cv::Vec3d ray((middle.x - camera.cx) / camera.fx, (middle.y - camera.cy) / camera.fy, 1.0);
    const double along = normal.dot(ray);
    if (std::abs(along) > 1e-9) {
        // Plane equation normal·(ray·depth) = normal·tvec: facing the camera at 500 mm, ray (0.1,
        // 0, 1) gives depth 500 and origin (50, 0, 500). An edge-on plane or a meeting point
        // behind the camera keeps the solver's translation.
        const double depth = normal.dot(tvec) / along;
        if (depth > 0) tvec = ray * depth;
    }
    for (int i = 0; i < 3; ++i) pose.translationMm[static_cast<size_t>(i)] = tvec[i];
    return pose;
}

}  // namespace ardeno::recogniser
