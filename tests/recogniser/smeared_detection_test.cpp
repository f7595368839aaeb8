// Pages smeared by a shaken camera: a page blurred along a line of 4 % of the frame's width (26
// pixels at 640x480, 51 at 1280x720), in any direction, is found as itself with its corners,
// and never as another page; the sharp page's points alone found 4 of these 18 views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/page_views.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

using testing::MaxCornerError;
using testing::PageImages;
using testing::ShakeCamera;
using testing::SharedRecogniser;

TEST(SmearedDetection, APageSmearedByAShakenCameraIsFoundAsItself) {
    PageRecogniser& recogniser = SharedRecogniser();
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{640, 480}, {1280, 720}};
    int views = 0, found = 0;
    std::vector<double> errors;  // as a share of the frame's width
    for (const Size& size : sizes) {
        for (int page : {1, 6, 11}) {
            for (double degrees : {0.0, 60.0, 125.0}) {
                PageViewSpec spec;
                spec.width = size.width, spec.height = size.height;
                spec.tiltDegrees = 20, spec.tiltAxisDegrees = 30 + degrees, spec.rollDegrees = 10;
                spec.heightShare = 0.7, spec.noiseSigma = 2, spec.background = ViewBackground::Clutter;
                spec.seed = static_cast<uint64_t>(page * 7 + degrees);
                PageView view = RenderPageView(PageImages()[static_cast<size_t>(page)], spec);
                ShakeCamera(view.image, 0.04 * size.width, degrees);
                const auto seen = recogniser.Detect(view.image.View());
                ++views;
                const std::string where = recogniser.PageName(page) + " at " + std::to_string(size.width) +
                                          ", smeared at " + std::to_string(degrees) + " degrees";
                for (const PageSighting& s : seen) {
                    EXPECT_EQ(s.pageId, page) << where;
                    if (s.pageId != page) continue;
                    ++found;
                    errors.push_back(MaxCornerError(s.corners, view.corners) / size.width);
                }
            }
        }
    }
    EXPECT_GE(found, views - 2) << found << " of " << views << " views";
    ASSERT_FALSE(errors.empty());
    std::sort(errors.begin(), errors.end());
    EXPECT_LT(errors[errors.size() / 2], 0.02);  // within half the smear's length
}

}  // namespace
}  // namespace ardeno
