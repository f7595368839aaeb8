// Synthetic page views: background, warped page, hand, then camera effects in capture order
// (blur, gain and gamma, noise, JPEG).
#include "platform/page_views.h"

#include <cmath>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/backgrounds.h"
#include "platform/backends/recogniser/image_convert.h"
#include "platform/backends/recogniser/view_geometry.h"

namespace ardeno {

using namespace recogniser;

namespace {

cv::Mat Background(const PageViewSpec& spec) {
    // Background, hand and noise each seed their own generator from spec.seed, so switching the
    // hand or noise on or off leaves the background unchanged.
    cv::RNG random(spec.seed * 2654435761ULL + 17);
    return MakeBackground(cv::Size(spec.width, spec.height),
                          static_cast<BackgroundKind>(static_cast<int>(spec.background) % 4), random);
}

// A hand and forearm reaching from below the page's lower edge towards its centre.
void DrawHand(cv::Mat& frame, const std::array<cv::Point2f, 4>& c, double cover, uint64_t seed) {
    cv::RNG random(seed * 40503ULL + 3);
    const double t = random.uniform(0.25, 0.75);
    // c[3] to c[2] is the page's lower edge; the arm enters somewhere in its middle half.
    const cv::Point2f edge = c[3] + (c[2] - c[3]) * static_cast<float>(t);
    const cv::Point2f centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    const cv::Point2f toCentre = centre - edge;
    // A cover of 0.25 puts the fingertip side of the palm halfway to the centre, 0.5 at the
    // centre, and larger values beyond it.
    const float reach = static_cast<float>(cover) * 2.0f;  // the page centre is halfway up
    const cv::Point2f tip = edge + toCentre * reach;
    // The floor of 1 avoids dividing by zero when the projected page has collapsed and its centre
    // lies on the edge.
    const cv::Point2f dir = toCentre * (1.0f / std::max(1.0f, static_cast<float>(cv::norm(toCentre))));
    const cv::Point2f side(-dir.y, dir.x);
    // The hand scales with the page as seen: a lower edge of 400 pixels gives a width of 88, and
    // the measures below are multiples of it.
    const float width = static_cast<float>(cv::norm(c[2] - c[3])) * 0.22f;
    // One draw per statement: the order of draws inside one call's arguments is unspecified.
    const double blue = random.uniform(90, 150);
    const double green = random.uniform(130, 180);
    const double red = random.uniform(180, 235);
    const cv::Scalar skin(blue, green, red);
    const cv::Point2f wrist = tip - dir * (width * 1.6f);
    // Long enough to carry the forearm out of an ordinary frame, so that no cut end shows.
    const cv::Point2f armEnd = wrist - dir * 2000.0f;
    std::vector<cv::Point> arm{wrist + side * (width * 0.45f), wrist - side * (width * 0.45f),
                               armEnd - side * (width * 0.6f), armEnd + side * (width * 0.6f)};
    cv::fillConvexPoly(frame, arm, skin * 0.9, cv::LINE_AA);
    const cv::Point2f palm = tip - dir * (width * 0.9f);
    // The longer side of the ellipse is its height, so 90 degrees are added to turn that side
    // along the reach.
    cv::ellipse(frame,
                cv::RotatedRect(palm, cv::Size2f(width, width * 1.3f),
                                static_cast<float>(std::atan2(dir.y, dir.x) * 180 / CV_PI) + 90),
                skin, -1, cv::LINE_AA);
    for (int f = 0; f < 4; ++f) {
        // The four fingers sit at -0.36, -0.12, 0.12 and 0.36 widths across the palm; the middle
        // two are longer, 0.67 against 0.55 widths.
        const cv::Point2f base = palm + side * (width * (-0.36f + 0.24f * f)) + dir * (width * 0.4f);
        const cv::Point2f end = base + dir * (width * (0.55f + 0.12f * (f == 1 || f == 2)));
        cv::line(frame, base, end, skin * 1.05, std::max(2, static_cast<int>(width * 0.18f)), cv::LINE_AA);
    }
}

// The order matters: blurring after the noise would smooth the grain away, and the JPEG step must
// see the finished picture to leave its artefacts on all of it.
void CameraEffects(cv::Mat& frame, const PageViewSpec& spec) {
    if (spec.blurSigma > 0.05) cv::GaussianBlur(frame, frame, cv::Size(0, 0), spec.blurSigma);
    if (spec.gain != 1 || spec.offset != 0 || spec.gamma != 1) {
        cv::Mat lut(1, 256, CV_8U);
        // Gamma is applied to the 0 to 1 value first, then gain and offset. With gamma 1, gain 1.2
        // and offset 10, 100 becomes 130, while 220 would be 274 and saturates at 255.
        for (int i = 0; i < 256; ++i)
            lut.at<uint8_t>(i) =
                cv::saturate_cast<uint8_t>(255.0 * std::pow(i / 255.0, spec.gamma) * spec.gain + spec.offset);
        cv::LUT(frame, lut, frame);
    }
    if (spec.noiseSigma > 0) {
        cv::RNG random(spec.seed * 7919ULL + 5);
        // Signed 16 bits per channel keep negative noise; converting back to 8 bits saturates the
        // sum instead of wrapping it.
        cv::Mat noise(frame.size(), CV_16SC3);
        random.fill(noise, cv::RNG::NORMAL, 0, spec.noiseSigma);
        cv::Mat wide;
        frame.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(frame, CV_8UC3);
    }
    if (spec.jpegQuality > 0) {
        std::vector<uint8_t> bytes;
        // Encoding and decoding in memory leaves real compression artefacts in the frame; a
        // quality of 0 or less skips the step.
        cv::imencode(".jpg", frame, bytes, {cv::IMWRITE_JPEG_QUALITY, spec.jpegQuality});
        frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
}

}  // namespace

// Returns the bare background without camera effects, so it is not identical to a RenderPageView
// of an empty page when blur, tone, noise or JPEG is set.
OwnedImage RenderBackground(const PageViewSpec& spec) {
    return ToOwned(Background(spec));
}

PageView RenderPageView(const OwnedImage& page, const PageViewSpec& spec) {
    PageView view;
    cv::Mat frame = Background(spec);
    // With an empty page the view is just the background with camera effects, and its corners keep
    // their defaults.
    if (!page.Empty()) {
        cv::Mat source = Wrap(page.View());
        if (source.channels() == 1) cv::cvtColor(source, source, cv::COLOR_GRAY2BGR);
        ViewParams params;
        params.tiltDegrees = spec.tiltDegrees;
        params.tiltAxisDegrees = spec.tiltAxisDegrees;
        params.rollDegrees = spec.rollDegrees;
        params.heightShare = spec.heightShare;
        params.shiftX = spec.shiftX;
        params.shiftY = spec.shiftY;
        params.fovDegrees = spec.fovDegrees;
        // Built from the page's own pixel size, so the same h serves both the warp and the corner
        // projection; resizing source between them would make the reported corners wrong.
        const cv::Matx33d h = PageToFrameHomography(source.size(), frame.size(), params);
        WarpPageInto(source, h, frame);
        const auto c = ProjectCorners(h, source.size());
        for (size_t i = 0; i < 4; ++i) view.corners[i] = Point2{c[i].x, c[i].y};
        // Drawn over the warped page but before the camera effects, so the hand gets the same
        // blur, tone and noise as the page. The reported corners stay those of the full page even
        // where the hand hides them.
        if (spec.handCover > 0) DrawHand(frame, c, spec.handCover, spec.seed);
    }
    CameraEffects(frame, spec);
    view.image = ToOwned(frame);
    return view;
}

}  // namespace ardeno
