// Test support: the committed pages, one shared recogniser, and half-covered views.
#include "recogniser_support.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/frame_source.h"

namespace ardeno::testing {

// Builds the shared material for the recogniser tests: page images on disk become one recogniser
// and a list of originals, from which covered or shaken views are made. The recogniser is created
// on first use and then lives for the whole process, so state left in it by one test is met by the
// next. The page list is read in that recogniser's order, which ties its indices to page ids. The
// drawing helpers change BGR pixels in place.
std::filesystem::path PagesDir() {
    return std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "pages";
}

std::filesystem::path TestCacheDir() {
    return std::filesystem::current_path() / "recogniser-test-cache";
}

// A load that throws leaves the static uninitialised, so the next call tries again.
PageRecogniser& SharedRecogniser() {
    static std::unique_ptr<PageRecogniser> recogniser = [] {
        PageRecogniserOptions options;
        options.cacheDir = TestCacheDir();
        PageRecogniserLoad load = PageRecogniser::FromFolder(PagesDir(), options);
        if (!load) throw std::runtime_error(load.error);
        return std::move(load.recogniser);
    }();
    return *recogniser;
}

const std::vector<OwnedImage>& PageImages() {
    static const std::vector<OwnedImage> images = [] {
        std::vector<OwnedImage> out;
        PageRecogniser& r = SharedRecogniser();
        for (int p = 0; p < r.PageCount(); ++p) {
            std::string error;
            out.push_back(LoadImageFile(PagesDir() / (r.PageName(p) + ".png"), &error));
            if (out.back().Empty()) throw std::runtime_error(error);
        }
        return out;
    }();
    return images;
}

double MaxCornerError(const PageCorners& a, const PageCorners& b) {
    double worst = 0;
    for (size_t i = 0; i < 4; ++i)
        worst = std::max(worst, static_cast<double>(std::hypot(a[i].x - b[i].x, a[i].y - b[i].y)));
    return worst;
}

// Paints a rectangle 2 * reach wide and 3 * reach long, running towards `degrees` from a near edge
// that lies past * reach behind the centre. With centre (320, 240), 0 degrees, reach 800 and past
// 0 it spans x 320 to 2720 and y -560 to 1040, clipped to the image.
void CoverBeyond(OwnedImage& image, Point2 centre, double degrees, float reach, float past, uint64_t seed) {
    cv::Mat frame(image.height, image.width, CV_8UC3, image.pixels.data());
    const cv::Point2f dir(static_cast<float>(std::cos(degrees * CV_PI / 180)),
                          static_cast<float>(std::sin(degrees * CV_PI / 180)));
    const cv::Point2f side(-dir.y, dir.x), from = cv::Point2f(centre.x, centre.y) - dir * (past * reach);
    const std::vector<cv::Point> hand{from + side * reach, from - side * reach,
                                      from - side * reach + dir * 3.0f * reach,
                                      from + side * reach + dir * 3.0f * reach};
    cv::fillConvexPoly(frame, hand, cv::Scalar(120, 160, 215), cv::LINE_AA);
    // Noise goes below zero, so the sum is made in signed 16 bits and saturated on the way back to
    // bytes.
    cv::Mat noise(frame.size(), CV_16SC3);
    cv::RNG(seed).fill(noise, cv::RNG::NORMAL, 0, 2.5);
    cv::Mat wide;
    frame.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(frame, CV_8UC3);
}

PageView HalfCoveredView(int page, int side, int frame) {
    PageViewSpec spec;
    spec.tiltDegrees = 20 + 5 * (page % 3), spec.tiltAxisDegrees = 40.0 * page + 90 * side;
    spec.rollDegrees = 15 - 10 * (page % 4), spec.heightShare = 0.75;
    spec.background = page % 2 ? ViewBackground::Desk : ViewBackground::Clutter;
    spec.jpegQuality = 80, spec.seed = static_cast<uint64_t>(page * 4 + side + 11);
    // A negative frame gives the still view, without the tremble.
    if (frame >= 0) {
        spec.shiftX = 0.004 * std::sin(frame * 1.7), spec.shiftY = 0.004 * std::cos(frame * 1.3);
        spec.rollDegrees += 0.4 * std::sin(frame * 0.9);
    }
    PageView view = RenderPageView(PageImages()[static_cast<size_t>(page)], spec);
    const PageCorners& c = view.corners;
    const Point2 centre{(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4};
    const float reach = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
    // The 0.04 moves the hand's edge back over the centre by 4 % of the diagonal, so slightly more
    // than half is hidden.
    CoverBeyond(view.image, centre, 90.0 * side + 13.0 * page, reach, 0.04f, spec.seed);
    return view;
}

void ShakeCamera(OwnedImage& image, double length, double degrees) {
    cv::Mat pixels(image.height, image.width, CV_8UC3, image.pixels.data());
    // Setting the lowest bit makes the kernel size odd, giving it a middle pixel: length 8 gives
    // 9.
    const int n = static_cast<int>(std::ceil(length)) | 1;
    cv::Mat kernel = cv::Mat::zeros(n, n, CV_32F);
    const double a = degrees * CV_PI / 180, half = (length - 1) / 2;
    const cv::Point2d c(n / 2, n / 2), d(std::cos(a) * half, std::sin(a) * half);
    cv::line(kernel, c - d, c + d, cv::Scalar(1), 1, cv::LINE_AA);
    // Weights summing to 1 keep the picture's brightness.
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(pixels, pixels, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
}

}  // namespace ardeno::testing
