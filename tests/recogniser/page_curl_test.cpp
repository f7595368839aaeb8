// Curl fitting: from the matches of a bent page (with a share of wrong matches) and the flat fit
// a detection starts from, the arc and the page's corners come back; a flat page stays flat.
#include <gtest/gtest.h>

#include <cmath>

#include <opencv2/calib3d.hpp>

#include "platform/backends/recogniser/page_curl.h"
#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno::recogniser {
namespace {

// The two bends given to PageCurl; the sign chooses the direction, and 0, 0 is a flat page.
struct CurlCase {
    const char* name;
    double along, across;
};

TEST(PageCurl, TheArcAndTheCornersOfABentPageAreRecovered) {
    const cv::Size work(452, 640), frame(640, 480);
    ViewParams view;
    view.tiltDegrees = 30, view.tiltAxisDegrees = 20, view.rollDegrees = 10, view.heightShare = 0.7;
    const cv::Matx33d truth = PageToFrameHomography(work, frame, view);
    const CurlCase cases[] = {{"flat", 0, 0},
                              {"bowed down", 35, 0},
                              {"bowed up", -45, 0},
                              {"bowed sideways", 0, 25},
                              {"both", 20, -15}};
    for (const CurlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PageCurl curl{c.along, c.across};
        // The same seed in each case gives the same page points and noise, so the cases differ in
        // the bend alone.
        cv::RNG random(7);
        std::vector<cv::Point2f> pagePoints, curled, framePoints;
        for (int i = 0; i < 240; ++i) {
            const cv::Point2f p(random.uniform(0.0f, 452.0f), random.uniform(0.0f, 640.0f));
            pagePoints.push_back(p);
            // The bend is applied in page coordinates first and the view's homography after it, so
            // framePoints is truth applied to the curled points.
            curled.push_back(curl.Apply(p, work));
        }
        cv::perspectiveTransform(curled, framePoints, truth);
        for (size_t i = 0; i < framePoints.size(); ++i) {
            // 48 of the 240 matches become random frame positions; the other 192 are moved by
            // noise of 0.3 pixels deviation.
            if (i % 5 == 0)  // a wrong match
                framePoints[i] = {random.uniform(0.0f, 640.0f), random.uniform(0.0f, 480.0f)};
            else
                framePoints[i] += cv::Point2f(random.gaussian(0.3), random.gaussian(0.3));
        }
        // Fitted to the unbent page points, so for a bent page this homography is just an
        // approximation, which FitCurl then has to improve.
        const cv::Matx33d flat(cv::findHomography(pagePoints, framePoints, cv::RANSAC, 5.0));
        const CurledFit fit = FitCurl(flat, pagePoints, framePoints, work);
        EXPECT_NEAR(fit.curl.along, c.along, 1.5);
        EXPECT_NEAR(fit.curl.across, c.across, 1.5);
        // The corners go through the homographies without the bend, so this checks that the fit
        // separates the bend from the view instead of hiding one in the other.
        const auto want = ProjectCorners(truth, work), got = ProjectCorners(fit.workToFrame, work);
        for (size_t k = 0; k < 4; ++k) EXPECT_LT(cv::norm(want[k] - got[k]), 1.0) << "corner " << k;
    }
}

}  // namespace
}  // namespace ardeno::recogniser
