// Generative fields. Every kind mixes a base texture with scattered marks at many scales, so the
// recogniser finds corners at any distance; no kind repeats a motif at a fixed period.
#include "page_fields.h"

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "page_random.h"

namespace ardeno::pagegen {

namespace {

// Smooth noise in 0..1: random values on a coarse grid, enlarged with cubic interpolation.
cv::Mat SmoothNoise(cv::Size size, int cells, cv::RNG& r) {
    // The grid follows the shape of the area so that its cells stay roughly square: 5 cells on a
    // 1240x1754 page give 5 columns and 7 rows. At least two each way are kept for tiny areas.
    cv::Mat coarse(std::max(2, cells * size.height / std::max(1, size.width)), std::max(2, cells), CV_32F);
    r.fill(coarse, cv::RNG::UNIFORM, 0.0, 1.0);
    cv::Mat out;
    // Cubic interpolation can overshoot slightly, so users of the noise have to tolerate values
    // just outside the range.
    cv::resize(coarse, out, size, 0, 0, cv::INTER_CUBIC);
    return out;
}

// Each stroke walks through a smooth field of directions in steps of 9 pixels, reading the angle
// anew at every step. Nearby strokes bend alike because the noise changes slowly.
void Flow(cv::Mat& a, double hue, cv::RNG& r) {
    const cv::Mat angle = SmoothNoise(a.size(), 5, r);
    const cv::Mat turn = SmoothNoise(a.size(), 11, r);
    const cv::Rect all(0, 0, a.cols, a.rows);
    for (int i = 0; i < 2600; ++i) {
        cv::Point2d p = DrawPoint(r, all);
        const bool light = Draw(r, 0, 2) != 0;  // strokes lighter and darker than the ground
        const cv::Scalar colour =
            DrawHsv(r, hue, 45, {60, 255}, light ? cv::Vec2d(215, 255) : cv::Vec2d(20, 110));
        const int thickness = Draw(r, 1, 7);
        const int steps = Draw(r, 4, 16);
        std::vector<cv::Point> line{cv::Point(p)};
        for (int s = 0; s < steps; ++s) {
            // A stroke may wander off the page; the lookup is then held at the nearest edge pixel,
            // while the line itself runs on and is clipped when drawn.
            const cv::Point q(std::clamp(static_cast<int>(p.x), 0, a.cols - 1),
                              std::clamp(static_cast<int>(p.y), 0, a.rows - 1));
            // The first noise spans two full turns and the second bends it by up to about 2.5
            // radians. With 0.25 and 0 the angle is pi, so the step goes 9 pixels to the left.
            const double t = angle.at<float>(q) * 2 * CV_PI * 2 + turn.at<float>(q) * 2.5;
            p += cv::Point2d(std::cos(t), std::sin(t)) * 9.0;
            line.push_back(cv::Point(p));
        }
        cv::polylines(a, line, false, colour, thickness, cv::LINE_AA);
    }
}

// Points on a grid of the given step, each moved by up to half a step; they reach up to two and
// a half steps beyond the area (the bounds of the subdivisions below leave room for that).
std::vector<cv::Point2f> JitteredPoints(cv::Size size, int step, cv::RNG& r) {
    std::vector<cv::Point2f> points;
    // The grid starts one step outside and ends at least one step past the far side, so even after
    // the shift its outer points lie off the page. With step 60 the first column lands between -87
    // and -33. This lets the subdivisions cover the page up to its edges.
    for (int y = -step; y < size.height + 2 * step; y += step)
        for (int x = -step; x < size.width + 2 * step; x += step) {
            // The two draws are separate statements because C++ leaves the order of function
            // arguments open, and swapped draws would change the picture between compilers.
            const float dx = static_cast<float>(Draw(r, -0.45, 0.45) * step);
            const float dy = static_cast<float>(Draw(r, -0.45, 0.45) * step);
            points.emplace_back(static_cast<float>(x) + dx, static_cast<float>(y) + dy);
        }
    return points;
}

void Mosaic(cv::Mat& a, double hue, cv::RNG& r) {
    // The subdivision rejects points outside its bounds. With a step of at most 70 the points
    // reach less than 172 pixels past the page, within the 300 allowed.
    const cv::Rect2f bounds(-300, -300, static_cast<float>(a.cols + 600), static_cast<float>(a.rows + 600));
    cv::Subdiv2D subdiv{cv::Rect(bounds)};
    const int step = Draw(r, 46, 70);
    for (const cv::Point2f& p : JitteredPoints(a.size(), step, r)) subdiv.insert(p);
    std::vector<cv::Vec6f> triangles;
    subdiv.getTriangleList(triangles);
    const cv::Mat shade = SmoothNoise(a.size(), 4, r);
    for (const cv::Vec6f& t : triangles) {
        const std::vector<cv::Point> tri{
            {cvRound(t[0]), cvRound(t[1])}, {cvRound(t[2]), cvRound(t[3])}, {cvRound(t[4]), cvRound(t[5])}};
        const cv::Point c((tri[0] + tri[1] + tri[2]) / 3);
        // Triangles on the border can have their centre off the page, so the shade is read at the
        // nearest pixel inside.
        const cv::Point in(std::clamp(c.x, 0, a.cols - 1), std::clamp(c.y, 0, a.rows - 1));
        // Smooth shade gives neighbouring triangles related brightness: a shade of 0.5 makes v
        // 165, and the colour's value is then drawn between 115.5 and 165.
        const double v = 80 + 170 * shade.at<float>(in);
        const cv::Scalar colour = DrawHsv(r, hue + 30 * shade.at<float>(in), 25, {50, 230}, {v * 0.7, v});
        cv::fillConvexPoly(a, tri, colour, cv::LINE_AA);
    }
    for (int i = 0; i < 90; ++i) {
        const cv::Point c = DrawPoint(r, cv::Rect(0, 0, a.cols, a.rows));
        const int radius = Draw(r, 4, 22);
        // OpenCV's hue circle has 180 steps, so adding 90 gives the opposite colour and the discs
        // stand out from the triangles.
        const cv::Scalar colour = DrawHsv(r, hue + 90, 30, {120, 255}, {120, 255});
        cv::circle(a, c, radius, colour, -1, cv::LINE_AA);
    }
}

// Treats mixed noise as a height map, cuts it into colour bands, outlines the bands and scatters
// small marks and numbers on top.
void Contours(cv::Mat& a, double hue, cv::RNG& r) {
    const cv::Mat broad = SmoothNoise(a.size(), 6, r);
    const cv::Mat fine = SmoothNoise(a.size(), 17, r);
    // The weights add up to 1, so the mix keeps the range of the noise that the band count below
    // expects.
    const cv::Mat height = broad * 0.7 + fine * 0.3;
    const int levels = Draw(r, 11, 17);
    cv::Mat band;
    // Scaling by levels and rounding turns height into a band number: 0.5 with 12 levels is band
    // 6. Negative overshoot becomes band 0.
    height.convertTo(band, CV_8U, levels, 0);
    std::vector<cv::Scalar> colours;
    // Rounding can reach the value of levels itself, so one more colour than levels is needed.
    for (int l = 0; l <= levels; ++l) colours.push_back(DrawHsv(r, hue + l * 7, 12, {40, 200}, {90, 250}));
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x) {
            // Overshoot above 1 can give a band past the last colour, so the index is capped.
            const cv::Scalar& c = colours[std::min<size_t>(band.at<uint8_t>(y, x), colours.size() - 1)];
            a.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<uint8_t>(c[0]), cv::saturate_cast<uint8_t>(c[1]),
                          cv::saturate_cast<uint8_t>(c[2]));
        }
    cv::Mat edges;
    // The gradient is the largest minus the smallest band number around a pixel, so it is above
    // zero just where two bands meet. The outline is set after the fill, which would otherwise
    // cover it.
    cv::morphologyEx(band, edges, cv::MORPH_GRADIENT, cv::Mat::ones(3, 3, CV_8U));
    a.setTo(Hsv(hue, 200, 60), edges > 0);
    const cv::Rect all(0, 0, a.cols, a.rows);
    for (int i = 0; i < 140; ++i) {
        const cv::Point c = DrawPoint(r, all);
        const int size = Draw(r, 5, 15);
        const int kind = Draw(r, 0, 3);
        // Each kind has its own brightness: triangles 70, crosses 130 and numbers 190.
        const cv::Scalar ink = Hsv(hue + 90, 220, 70 + 60 * kind);
        if (kind == 0) {
            const std::vector<cv::Point> tri{c + cv::Point(0, -size), c + cv::Point(size, size),
                                             c + cv::Point(-size, size)};
            cv::fillConvexPoly(a, tri, ink, cv::LINE_AA);
        } else if (kind == 1) {
            cv::drawMarker(a, c, ink, cv::MARKER_CROSS, 2 * size, 2, cv::LINE_AA);
        } else {
            const int metres = Draw(r, 10, 990);
            cv::putText(a, std::to_string(metres), c, cv::FONT_HERSHEY_PLAIN, 0.9 + size / 15.0, ink, 1,
                        cv::LINE_AA);
        }
    }
}

void Confetti(cv::Mat& a, double hue, cv::RNG& r) {
    a = Hsv(hue + 20, 40, 230);
    const int style = Draw(r, 0, 4);
    const cv::Rect all(0, 0, a.cols, a.rows);
    // Each batch is drawn on a copy and blended back with weights that add up to 1, so untouched
    // ground keeps its colour. The copy's share grows from 0.55 to 0.85, which leaves earlier
    // batches showing through and the last one strongest.
    for (int batch = 0; batch < 4; ++batch) {
        cv::Mat layer = a.clone();
        for (int i = 0; i < 260; ++i) {
            const cv::Point c = DrawPoint(r, all);
            const cv::Scalar colour = DrawHsv(r, hue + 30, 70, {60, 255}, {40, 255});
            const int size = Draw(r, 10, 90);
            const bool ownStyle = Draw(r, 0, 4) == 0;
            // About one mark in four picks its own shape; the others share the page's style, which
            // gives the page a character without making it uniform.
            const int kind = ownStyle ? Draw(r, 0, 4) : style;
            if (kind == 0) {
                // Drawn in two statements so that the order of the random draws is fixed.
                const cv::Point b = c + DrawOffset(r, size);
                const cv::Point d = c + DrawOffset(r, size);
                cv::fillConvexPoly(layer, std::vector<cv::Point>{c, b, d}, colour, cv::LINE_AA);
            } else if (kind == 1) {
                const bool ring = Draw(r, 0, 3) != 0;
                const int thickness = ring ? Draw(r, 3, 12) : -1;
                cv::circle(layer, c, size / 2, colour, thickness, cv::LINE_AA);
            } else if (kind == 2) {
                // The size is at least 10, so the range from 8 up to it is never empty.
                const int h = Draw(r, 8, size);
                cv::rectangle(layer, cv::Rect(c.x, c.y, size, h), colour, -1, cv::LINE_AA);
            } else {
                const int turn = Draw(r, 0, 180);
                const int arc = Draw(r, 90, 360);
                const int thickness = Draw(r, 3, 10);
                cv::ellipse(layer, c, cv::Size(size, size / 2), turn, 0, arc, colour, thickness, cv::LINE_AA);
            }
        }
        cv::addWeighted(layer, 0.55 + 0.1 * batch, a, 0.45 - 0.1 * batch, 0, a);
    }
}

void Cells(cv::Mat& a, double hue, cv::RNG& r) {
    // With a step of at most 95 the points reach less than 233 pixels past the page, so the margin
    // of 300 holds them all.
    cv::Subdiv2D subdiv(cv::Rect(-300, -300, a.cols + 600, a.rows + 600));
    const int step = Draw(r, 60, 95);
    const std::vector<cv::Point2f> points = JitteredPoints(a.size(), step, r);
    for (const cv::Point2f& p : points) subdiv.insert(p);
    std::vector<std::vector<cv::Point2f>> facets;
    std::vector<cv::Point2f> centres;
    // An empty index list asks for every cell; facets and centres come back in matching order,
    // which the loop relies on.
    subdiv.getVoronoiFacetList({}, facets, centres);
    const cv::Scalar rim = Hsv(hue + 100, 160, 60);
    for (size_t f = 0; f < facets.size(); ++f) {
        std::vector<cv::Point> poly;
        for (const cv::Point2f& p : facets[f]) poly.emplace_back(cvRound(p.x), cvRound(p.y));
        const cv::Scalar colour = DrawHsv(r, hue, 35, {40, 220}, {110, 250});
        cv::fillConvexPoly(a, poly, colour, cv::LINE_AA);
        // The rim is drawn right after its cell's fill. A later neighbour may paint over part of
        // it, but then draws its own rim along the shared edge.
        cv::polylines(a, poly, true, rim, 2, cv::LINE_AA);
        // The upper limit follows the cell size, 15 for a step of 60, so the dot stays small
        // against its cell.
        const int radius = Draw(r, 3, step / 4);
        const bool ring = Draw(r, 0, 2) != 0;
        const cv::Scalar dot = DrawHsv(r, hue + 80, 40, {100, 255}, {40, 230});
        cv::circle(a, centres[f], radius, dot, ring ? 3 : -1, cv::LINE_AA);
    }
}

}  // namespace

// Converts a single pixel through OpenCV, so the colours follow the same 8-bit HSV scale as the
// rest of the library, with hue from 0 to 180.
cv::Scalar Hsv(double h, double s, double v) {
    // fmod keeps the sign of its input, so 180 is added and the remainder taken again: -10 becomes
    // 170 and 190 becomes 10. Callers can therefore add any offset to a hue.
    const double hue = std::fmod(std::fmod(h, 180.0) + 180.0, 180.0);
    cv::Mat px(1, 1, CV_8UC3, cv::Scalar(hue, std::clamp(s, 0.0, 255.0), std::clamp(v, 0.0, 255.0))), bgr;
    cv::cvtColor(px, bgr, cv::COLOR_HSV2BGR);
    const cv::Vec3b c = bgr.at<cv::Vec3b>(0, 0);
    return cv::Scalar(c[0], c[1], c[2]);
}

// The area must already be an allocated 8-bit BGR picture, since the kinds take their size from it
// and fill it in place. The generator is shared with the caller, so an added or removed draw here
// also changes everything drawn after the field.
void DrawField(cv::Mat& area, FieldKind kind, double hue, cv::RNG& r) {
    switch (kind) {
        case FieldKind::Flow:
            // Strokes leave gaps, so this kind needs a ground first; the others cover the area
            // themselves.
            area = Hsv(hue + 10, 90, 170);
            Flow(area, hue, r);
            break;
        case FieldKind::Mosaic:
            Mosaic(area, hue, r);
            break;
        case FieldKind::Contours:
            Contours(area, hue, r);
            break;
        case FieldKind::Confetti:
            Confetti(area, hue, r);
            break;
        default:
            Cells(area, hue, r);
    }
}

}  // namespace ardeno::pagegen
