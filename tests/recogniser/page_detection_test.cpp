// Still-image detection: every catalogue page is found, with its corners, in views made from the
// page images under hard conditions and at every camera resolution; nothing is found in images
// that hold no page; the committed camera pictures of the AR runs show their pages; the pose of a
// square-on page matches its distance; a page half under a hand is found, and half a page-free
// picture under one is no page; a bent page is reported with its bulged middle, where the
// pose's origin stands; RGBA frames read as their BGR originals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/page_curl.h"
#include "platform/backends/recogniser/view_geometry.h"
#include "platform/frame_source.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

using testing::CoverBeyond;
using testing::HalfCoveredView;
using testing::MaxCornerError;
using testing::PageImages;
using testing::SharedRecogniser;

// Renders views of the known pages with chosen distortions and compares what Detect returns with
// the page and corners used for rendering. A condition names one set of distortions, and the first
// test runs each of them on all pages. The other tests cover views without a page, stored camera
// pictures, a padded grey frame and the estimated pose. Page numbers index both the recogniser and
// PageImages(), so the two must keep the same order.
struct Condition {
    const char* name;
    PageViewSpec spec;
};

std::vector<Condition> Conditions() {
    std::vector<Condition> c;
    PageViewSpec s;
    s.tiltDegrees = 45, s.tiltAxisDegrees = 20, s.heightShare = 0.95;
    c.push_back({"perspective", s});
    s = {};
    s.heightShare = 0.7, s.rollDegrees = 35, s.shiftX = 0.05, s.background = ViewBackground::Clutter;
    c.push_back({"small and rotated", s});
    s = {};
    s.tiltDegrees = 20, s.blurSigma = 1.4, s.noiseSigma = 6, s.background = ViewBackground::Cloth;
    c.push_back({"blur and noise", s});
    s = {};
    s.tiltDegrees = 25, s.tiltAxisDegrees = 100, s.gain = 0.65, s.gamma = 1.6, s.offset = -10;
    c.push_back({"dark, high gamma", s});
    s = {};
    s.tiltDegrees = 15, s.handCover = 0.4, s.background = ViewBackground::Desk;
    c.push_back({"hand over the page", s});
    s = {};
    s.tiltDegrees = 30, s.tiltAxisDegrees = 250, s.jpegQuality = 45,
    s.background = ViewBackground::PrintedPage;
    c.push_back({"JPEG over another printed page", s});
    s = {};
    s.tiltDegrees = 65, s.tiltAxisDegrees = 75, s.heightShare = 0.9, s.noiseSigma = 2;
    c.push_back({"steep, 65 degrees", s});
    s = {};
    s.heightShare = 0.4, s.rollDegrees = -20, s.shiftX = 0.1, s.background = ViewBackground::Clutter;
    c.push_back({"far, 8 percent of the frame", s});
    return c;
}

TEST(PageDetection, EveryPageIsFoundWithItsCornersUnderHardConditions) {
    PageRecogniser& recogniser = SharedRecogniser();
    ASSERT_EQ(recogniser.PageCount(), 13);
    for (int page = 0; page < recogniser.PageCount(); ++page) {
        // Taken by value because the seed is written into it below.
        for (Condition condition : Conditions()) {
            // Depends on the page alone: page 0 gets 7 and page 12 gets 379, and all conditions of
            // one page share a seed. A failure can therefore be repeated exactly.
            condition.spec.seed = static_cast<uint64_t>(page * 31 + 7);
            const PageView view = RenderPageView(PageImages()[static_cast<size_t>(page)], condition.spec);
            const auto found = recogniser.Detect(view.image.View());
            SCOPED_TRACE(recogniser.PageName(page) + ", " + condition.name);
            // Exactly one sighting: a second page or a duplicate fails too. It has to be an ASSERT
            // because found[0] is read next.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].pageId, page);
            EXPECT_EQ(found[0].name, recogniser.PageName(page));
            // The limit applies to the worst of the four corners, in pixels, not to their average.
            EXPECT_LT(MaxCornerError(found[0].corners, view.corners), 5.0);
        }
    }
}

// Seen from 66 to 70 degrees, a page is foreshortened about threefold along its tilt, and too few
// of its points match for a first estimate (22 of these 36 views are found at full and half size
// alone); squeezed across the tilt it looks less steep, and is found whichever way it leans, with
// its corners in the frame's pixels and never as another page.
TEST(PageDetection, AVerySteepPageIsFoundWhicheverWayItLeans) {
    PageRecogniser& recogniser = SharedRecogniser();
    int page = 0, views = 0, found = 0;
    std::vector<double> errors;
    for (double tilt : {66.0, 68.0, 70.0}) {
        for (double axis = 0; axis < 360; axis += 30) {
            PageViewSpec spec;
            spec.tiltDegrees = tilt, spec.tiltAxisDegrees = axis, spec.heightShare = 0.9, spec.noiseSigma = 2;
            spec.background = ViewBackground::Desk;
            spec.seed = static_cast<uint64_t>(axis + tilt);
            page = (page + 5) % recogniser.PageCount();
            const PageView view = RenderPageView(PageImages()[static_cast<size_t>(page)], spec);
            const auto seen = recogniser.Detect(view.image.View());
            ++views;
            for (const PageSighting& s : seen) {
                EXPECT_EQ(s.pageId, page) << "tilt " << tilt << ", axis " << axis;
                if (s.pageId != page) continue;
                ++found;
                errors.push_back(MaxCornerError(s.corners, view.corners));
            }
        }
    }
    EXPECT_GE(found, views - 4);
    ASSERT_FALSE(errors.empty());
    std::sort(errors.begin(), errors.end());
    EXPECT_LT(errors[errors.size() / 2], 5.0);
}

// From a VGA camera to a 48-megapixel photo, landscape and portrait: the frame is recognised at the
// working resolution and the corners come back in its own pixels, as precise as at 640x480 in
// proportion to the frame.
TEST(PageDetection, PagesAreFoundAtEveryCameraResolutionCornersInFramePixels) {
    PageRecogniser& recogniser = SharedRecogniser();
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{640, 480},   {1280, 720},  {3200, 1800}, {3840, 2160},
                          {4000, 3000}, {3000, 4000}, {8000, 6000}};
    const int pages[] = {0, 4, 6, 12};  // Tamo, Kesta, Orla, Galdra
    for (const Size& size : sizes) {
        for (int page : pages) {
            PageViewSpec spec;
            spec.width = size.width;
            spec.height = size.height;
            spec.tiltDegrees = 20;
            spec.tiltAxisDegrees = 40;
            spec.heightShare = 0.75;
            spec.noiseSigma = 2;
            spec.seed = static_cast<uint64_t>(page + 5);
            const PageView view = RenderPageView(PageImages()[static_cast<size_t>(page)], spec);
            const auto found = recogniser.Detect(view.image.View());
            SCOPED_TRACE(recogniser.PageName(page) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].pageId, page);
            const double pixelsPerVgaPixel =
                std::max(1.0, std::sqrt(double(size.width) * size.height / (640.0 * 480.0)));
            EXPECT_LT(MaxCornerError(found[0].corners, view.corners), 5.0 * pixelsPerVgaPixel);
        }
    }
}

// Half the page (and a little more) under a hand, from every side in turn: the whole page's picture
// is half hand and looks too little like the page, though the uncovered half gives matches enough.
// Each page is still found, its corners within 4 % of its diagonal, and never as another page.
TEST(PageDetection, APageHalfUnderAHandIsFound) {
    PageRecogniser& recogniser = SharedRecogniser();
    for (int page = 0; page < recogniser.PageCount(); ++page) {
        for (int side = 0; side < 4; ++side) {
            const PageView view = HalfCoveredView(page, side);
            SCOPED_TRACE(recogniser.PageName(page) + ", covered from side " + std::to_string(side));
            const PageCorners& c = view.corners;
            const double reach = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
            bool found = false;
            for (const PageSighting& s : recogniser.Detect(view.image.View())) {
                EXPECT_EQ(s.pageId, page);
                if (s.pageId != page) continue;
                found = true;
                // The corners under the hand are carried there from the uncovered half.
                EXPECT_LT(MaxCornerError(s.corners, view.corners), 0.04 * reach);
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST(PageDetection, NothingIsFoundWhereNoPageIs) {
    PageRecogniser& recogniser = SharedRecogniser();
    for (int i = 0; i < 40; ++i) {
        PageViewSpec spec;
        spec.seed = static_cast<uint64_t>(1000 + i);
        spec.background = static_cast<ViewBackground>(i % 4);
        spec.noiseSigma = (i % 3) * 3.0;
        spec.jpegQuality = i % 2 ? 60 : 0;
        PageView view = RenderPageView(OwnedImage{}, spec);
        EXPECT_TRUE(recogniser.Detect(view.image.View()).empty()) << "background " << i;
        // Half of it under a hand: what is left of a page-free picture must not pass for a page's half.
        CoverBeyond(view.image, Point2{320, 240}, 37.0 * i, 800, 0, spec.seed);
        EXPECT_TRUE(recogniser.Detect(view.image.View()).empty()) << "background " << i << ", half covered";
    }
    OwnedImage flat{640, 480, PixelFormat::Grey8, std::vector<uint8_t>(640 * 480, 128)};
    EXPECT_TRUE(recogniser.Detect(flat.View()).empty());
    EXPECT_TRUE(recogniser.Detect(ImageView{}).empty());
    // Frames too small to hold a page, down to one pixel (the search again at half size must not
    // try to shrink them to nothing).
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 1}, {1, 300}, {130, 127}, {127, 130}}) {
        OwnedImage tiny{w, h, PixelFormat::Grey8, std::vector<uint8_t>(static_cast<size_t>(w * h), 77)};
        EXPECT_TRUE(recogniser.Detect(tiny.View()).empty()) << w << "x" << h;
    }
}

TEST(PageDetection, TheCameraPicturesOfTheArRunsShowTheirPages) {
    PageRecogniser& recogniser = SharedRecogniser();
    const std::filesystem::path fixtures =
        std::filesystem::path(ARDENO_SOURCE_DIR) / "tests" / "fixtures" / "ar";
    const std::pair<const char*, const char*> cases[] = {
        {"kesta_page.jpg", "Kesta"}, {"tamo_page.jpg", "Tamo"}, {"no_page.jpg", ""}};
    for (const auto& [file, page] : cases) {
        std::string error;
        const OwnedImage image = LoadImageFile(fixtures / file, &error);
        ASSERT_FALSE(image.Empty()) << error;
        std::string seen;
        // Joins all sightings, so an extra or repeated page changes the string, as in "Tamo Tamo",
        // and an image without pages must leave it empty.
        for (const PageSighting& s : recogniser.Detect(image.View()))
            seen += (seen.empty() ? "" : " ") + recogniser.PageName(s.pageId);
        EXPECT_EQ(seen, page) << file;
    }
}

TEST(PageDetection, GreyFramesWithPaddedRowsAreRead) {
    PageViewSpec spec;
    spec.tiltDegrees = 10;
    const PageView view = RenderPageView(PageImages()[3], spec);
    // Rows are 13 bytes longer than the picture. At a width of 640 the stride is 653, so pixel (2,
    // 1) lies at 655; a reader that took the width for the stride would see a sheared page.
    const int stride = view.image.width + 13;
    std::vector<uint8_t> grey(static_cast<size_t>(stride * view.image.height), 0);
    for (int y = 0; y < view.image.height; ++y)
        for (int x = 0; x < view.image.width; ++x) {
            const uint8_t* p = &view.image.pixels[static_cast<size_t>((y * view.image.width + x) * 3)];
            // The weights 1, 2, 1 add up to 4, so the result stays within 255. The first and third
            // channels count alike, so their order makes no difference.
            grey[static_cast<size_t>(y * stride + x)] = static_cast<uint8_t>((p[0] + 2 * p[1] + p[2]) / 4);
        }
    const ImageView frame{view.image.width, view.image.height, stride, PixelFormat::Grey8, grey.data()};
    const auto found = SharedRecogniser().Detect(frame);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pageId, 3);
}

// The browser hands its camera pictures over as RGBA: the same picture in that form is read as its
// BGR original, at its own size and above the working resolution (where it is reduced in colour).
TEST(PageDetection, RgbaFramesAreReadAsTheirBgrOriginals) {
    std::string error;
    const OwnedImage bgr = LoadImageFile(
        std::filesystem::path(ARDENO_SOURCE_DIR) / "tests" / "fixtures" / "ar" / "kesta_page.jpg", &error);
    ASSERT_FALSE(bgr.Empty()) << error;
    for (const int scale : {1, 2}) {
        OwnedImage big{bgr.width * scale, bgr.height * scale, PixelFormat::Bgr8, {}};
        OwnedImage rgba{big.width, big.height, PixelFormat::Rgba8, {}};
        big.pixels.resize(static_cast<size_t>(big.width) * big.height * 3);
        rgba.pixels.resize(static_cast<size_t>(big.width) * big.height * 4);
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x) {
                const uint8_t* p = &bgr.pixels[(static_cast<size_t>(y / scale) * bgr.width + x / scale) * 3];
                const size_t at = static_cast<size_t>(y) * big.width + x;
                std::copy(p, p + 3, &big.pixels[at * 3]);
                const uint8_t q[4] = {p[2], p[1], p[0], 255};
                std::copy(q, q + 4, &rgba.pixels[at * 4]);
            }
        const auto expected = SharedRecogniser().Detect(big.View());
        const auto found = SharedRecogniser().Detect(rgba.View());
        ASSERT_EQ(expected.size(), 1u) << "scale " << scale;
        ASSERT_EQ(found.size(), 1u) << "scale " << scale;
        EXPECT_EQ(found[0].name, "Kesta");
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(found[0].corners[i].x, expected[0].corners[i].x, 1e-3) << "scale " << scale;
            EXPECT_NEAR(found[0].corners[i].y, expected[0].corners[i].y, 1e-3) << "scale " << scale;
        }
    }
}

TEST(PageDetection, PoseOfASquareOnPageGivesItsDistanceAndNoRotation) {
    PageViewSpec spec;
    spec.heightShare = 0.8;
    const PageView view = RenderPageView(PageImages()[0], spec);
    const auto found = SharedRecogniser().Detect(view.image.View());
    ASSERT_EQ(found.size(), 1u);
    // The page (297 mm high) fills 80% of 480 rows through a 60-degree lens.
    const double focal = 320.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
    // 297 * 554.3 / 384 is about 429 mm, so the 3% tolerance allows roughly 13 mm.
    const double expectedMm = 297.0 * focal / (0.8 * 480.0);
    const PagePose& pose = found[0].pose;
    EXPECT_NEAR(pose.translationMm[2], expectedMm, expectedMm * 0.03);
    EXPECT_NEAR(pose.translationMm[0], 0.0, 5.0);
    EXPECT_NEAR(pose.translationMm[1], 0.0, 5.0);
    // Steps of 4 pick elements 0, 4 and 8, the diagonal of the 3x3 matrix. All three are 1 when
    // there is no rotation; 0.98 corresponds to about 11 degrees.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pose.rotation[static_cast<size_t>(i * 4)], 1.0, 0.02);
}

// A page bowed by `curl` (in page pixels) seen through `pageToFrame` over a plain grey desk: every
// frame pixel looks up the page point that the curl carries to where the homography sees it.
cv::Mat RenderBentPage(const OwnedImage& page, const cv::Matx33d& pageToFrame,
                       const recogniser::PageCurl& curl, cv::Size frame) {
    const cv::Mat art(page.height, page.width, CV_8UC3, const_cast<uint8_t*>(page.pixels.data()));
    const cv::Size size(page.width, page.height);
    const cv::Matx33d frameToPage = pageToFrame.inv();
    cv::Mat mapX(frame, CV_32F), mapY(frame, CV_32F);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const cv::Vec3d q = frameToPage * cv::Vec3d(x, y, 1);
            const cv::Point2f curled(static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2]));
            cv::Point2f flat = curled;  // the point whose curled place is `curled`, by fixed point
            for (int k = 0; k < 8; ++k) flat = curled - (curl.Apply(flat, size) - flat);
            mapX.at<float>(y, x) = flat.x;
            mapY.at<float>(y, x) = flat.y;
        }
    cv::Mat blurred, out(frame, CV_8UC3, cv::Scalar(90, 100, 110));
    cv::GaussianBlur(art, blurred, cv::Size(), 0.8 * page.height / (0.8 * frame.height));
    cv::remap(blurred, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    return out;
}

// The car stands on the middle of the paper: bent by an arc down or across the page, the page's
// middle is seen off the middle of its corners by several percent of its width, and the sighting's
// centre (and the pose's origin, projected) follows the paper.
TEST(PageDetection, ABentPageIsCentredOnItsBulgeAndThePoseStandsThere) {
    struct BendCase {
        const char* name;
        int page;
        double along, across;  // shares of the page's height
    };
    const BendCase cases[] = {{"bowed down the page", 4, 0.07, 0},
                              {"bowed up", 0, -0.08, 0},
                              {"bowed across", 6, 0, 0.06},
                              {"both ways", 12, 0.05, -0.04}};
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnedImage& page = PageImages()[static_cast<size_t>(c.page)];
        const cv::Size pageSize(page.width, page.height), frame(640, 480);
        recogniser::ViewParams view;
        view.tiltDegrees = 25, view.tiltAxisDegrees = 30, view.heightShare = 0.85;
        const cv::Matx33d toFrame = recogniser::PageToFrameHomography(pageSize, frame, view);
        const recogniser::PageCurl curl{c.along * page.height, c.across * page.height};
        const cv::Mat image = RenderBentPage(page, toFrame, curl, frame);
        const cv::Point2f middle = curl.Apply({0.5f * page.width, 0.5f * page.height}, pageSize);
        const cv::Vec3d m = toFrame * cv::Vec3d(middle.x, middle.y, 1);
        const cv::Vec3d chord = toFrame * cv::Vec3d(0.5 * page.width, 0.5 * page.height, 1);
        const cv::Point2d truth(m[0] / m[2], m[1] / m[2]);
        const auto corners = recogniser::ProjectCorners(toFrame, pageSize);
        const double width = 0.5 * (cv::norm(corners[1] - corners[0]) + cv::norm(corners[2] - corners[3]));
        ASSERT_GT(cv::norm(truth - cv::Point2d(chord[0] / chord[2], chord[1] / chord[2])), 0.05 * width);

        const auto found = SharedRecogniser().Detect(
            {image.cols, image.rows, static_cast<int>(image.step), PixelFormat::Bgr8, image.data});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].pageId, c.page);
        const cv::Point2d centre(found[0].centre.x, found[0].centre.y);
        EXPECT_LT(cv::norm(centre - truth), 0.02 * width);
        const auto& t = found[0].pose.translationMm;
        const double focal = 320.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
        const cv::Point2d origin(focal * t[0] / t[2] + 320.0, focal * t[1] / t[2] + 240.0);
        EXPECT_LT(cv::norm(origin - centre), 0.5);
    }
}

}  // namespace
}  // namespace ardeno
