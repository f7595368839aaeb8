// Synthetic backgrounds: smooth noise fields, wood grain, woven cloth, random objects and
// printed-looking pages, all drawn from one random generator. Every draw is a statement of its
// own: the order of draws inside one call's arguments is unspecified, so two compilers would make
// two different pictures (and trainings) from one seed.
#include "platform/backends/recogniser/backgrounds.h"

#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

namespace {

// Smooth noise: random values on a coarse grid, enlarged with cubic interpolation.
cv::Mat SmoothNoise(cv::Size size, int cells, cv::RNG& random) {
    // The grid's rows follow the picture's proportions: 640x480 with 6 cells gives 6 columns and 6
    // * 480 / 640 = 4 rows. Both stay at 2 or more, so flat or narrow pictures still vary both
    // ways.
    cv::Mat coarse(std::max(2, cells * size.height / std::max(1, size.width)), std::max(2, cells), CV_32F);
    random.fill(coarse, cv::RNG::UNIFORM, 0.0, 1.0);
    cv::Mat out;
    // Cubic interpolation can overshoot the grid's values, so the result may lie slightly below 0
    // or above 1; Tint clamps it.
    cv::resize(coarse, out, size, 0, 0, cv::INTER_CUBIC);
    return out;
}

// A colour with each channel drawn from its own range (blue, green, red).
cv::Scalar RandomColour(cv::RNG& random, cv::Vec2i blue, cv::Vec2i green, cv::Vec2i red) {
    const int b = random.uniform(blue[0], blue[1]);
    const int g = random.uniform(green[0], green[1]);
    const int r = random.uniform(red[0], red[1]);
    return cv::Scalar(b, g, r);
}

// The upper bound is exclusive, as in cv::RNG::uniform for integers, so the default 256 covers the
// full byte range.
cv::Scalar RandomColour(cv::RNG& random, int low = 0, int high = 256) {
    return RandomColour(random, {low, high}, {low, high}, {low, high});
}

cv::Point RandomPoint(cv::RNG& random, cv::Vec2i xs, cv::Vec2i ys) {
    const int x = random.uniform(xs[0], xs[1]);
    const int y = random.uniform(ys[0], ys[1]);
    return cv::Point(x, y);
}

// Blends each channel in a straight line, from dark at field value 0 to light at 1: between 20 and
// 120, a value of 0.25 gives 45.
cv::Mat Tint(const cv::Mat& field, cv::Scalar dark, cv::Scalar light) {
    cv::Mat out(field.size(), CV_8UC3);
    for (int y = 0; y < field.rows; ++y) {
        const float* f = field.ptr<float>(y);
        cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < field.cols; ++x) {
            const double t = std::clamp(static_cast<double>(f[x]), 0.0, 1.0);
            for (int c = 0; c < 3; ++c)
                o[x][c] = cv::saturate_cast<uint8_t>(dark[c] + (light[c] - dark[c]) * t);
        }
    }
    return out;
}

// A field tinted between a dark and a light colour drawn from the given ranges, in that order.
cv::Mat TintRandomly(const cv::Mat& field, cv::RNG& random, cv::Vec2i dark, cv::Vec2i light) {
    // The dark colour is drawn before the light one; swapping these two lines would change the
    // pictures made from a given seed.
    const cv::Scalar low = RandomColour(random, dark[0], dark[1]);
    const cv::Scalar high = RandomColour(random, light[0], light[1]);
    return Tint(field, low, high);
}

cv::Mat Desk(cv::Size size, cv::RNG& random) {
    // Wood: stretched noise bent into grain lines.
    cv::Mat grain = SmoothNoise(size, 6, random);
    cv::Mat field(size, CV_32F);
    // The phase advances by this many radians per pixel, so one grain period spans about 70 to 157
    // pixels. The noise below shifts the phase by up to about 12 radians, nearly two periods,
    // which bends the lines.
    const double freq = random.uniform(0.04, 0.09);
    const double angle = random.uniform(-0.3, 0.3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // This is the pixel's distance across the grain. The angle stays within 0.3 radians,
            // about 17 degrees, so the lines run close to horizontal.
            const double u = y * std::cos(angle) + x * std::sin(angle);
            const double v = std::sin(u * freq + grain.at<float>(y, x) * 12.0);
            // Cubing keeps the sign but flattens the middle of the wave, leaving narrower dark and
            // light streaks: v = 0.5 gives 0.544, and the extremes are 0.15 and 0.85.
            field.at<float>(y, x) = static_cast<float>(0.5 + 0.35 * v * v * v);
        }
    const cv::Scalar dark = RandomColour(random, {20, 50}, {40, 80}, {70, 120});
    const cv::Scalar light = RandomColour(random, {80, 130}, {120, 170}, {160, 220});
    return Tint(field, dark, light);
}

cv::Mat Cloth(cv::Size size, cv::RNG& random) {
    // Scaling the noise to about 0.6 leaves room for the weave's 0.15 and the per-pixel gaussian
    // noise before Tint clamps at 1.
    cv::Mat field = SmoothNoise(size, 4, random) * 0.6;
    // The weave is a checkerboard with squares of 3 to 6 pixels. With period 4, pixel (5, 2) falls
    // in square (1, 0), whose odd sum earns the extra 0.15.
    const int period = random.uniform(3, 7);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            field.at<float>(y, x) +=
                ((x / period + y / period) % 2) * 0.15f + static_cast<float>(random.gaussian(0.05));
    return TintRandomly(field, random, {0, 90}, {90, 230});
}

// Draws straight onto the given image, later objects covering earlier ones. A count of 0 leaves it
// unchanged.
void DrawClutter(cv::Mat& image, cv::RNG& random, int count) {
    for (int i = 0; i < count; ++i) {
        const cv::Point centre = RandomPoint(random, {0, image.cols}, {0, image.rows});
        // The lower limit of 9 keeps the range from being empty on images narrower than 54 pixels,
        // where r is then 8. At 640 wide, r runs from 8 to 105.
        const int r = random.uniform(8, std::max(9, image.cols / 6));
        const cv::Scalar colour = RandomColour(random);
        switch (random.uniform(0, 5)) {
            case 0: {
                const bool filled = random.uniform(0, 2) != 0;
                // Thickness is drawn from the generator only for outlines, so a filled circle uses
                // one draw fewer; -1 is OpenCV's request to fill.
                const int thickness = filled ? -1 : random.uniform(2, 8);
                cv::circle(image, centre, r, colour, thickness, cv::LINE_AA);
                break;
            }
            case 1:
                cv::rectangle(image, centre, centre + cv::Point(r, r * 2 / 3), colour, -1, cv::LINE_AA);
                break;
            case 2: {
                const cv::Point end = centre + RandomPoint(random, {-r, r}, {-r, r});
                const int thickness = random.uniform(1, 6);
                cv::line(image, centre, end, colour, thickness, cv::LINE_AA);
                break;
            }
            case 3:
                // The rotation can be drawn inside the call because it is the only draw among the
                // arguments, so no order is left open.
                cv::ellipse(image, centre, cv::Size(r, r / 2 + 1), random.uniform(0, 180), 0, 360, colour, -1,
                            cv::LINE_AA);
                break;
            default: {
                std::string word;
                for (int k = random.uniform(3, 9); k > 0; --k)
                    word += static_cast<char>('a' + random.uniform(0, 26));
                // OpenCV numbers its Hershey font faces from 0 to 7.
                const int font = random.uniform(0, 8);
                const double scale = random.uniform(0.4, 1.6);
                const int thickness = random.uniform(1, 3);
                cv::putText(image, word, centre, font, scale, colour, thickness, cv::LINE_AA);
            }
        }
    }
}

}  // namespace

// Fills the page from the top in bands. Each band has one kind of block, repeated in each column
// with fresh random content, and bands are added until the next would start within three units of
// the bottom.
cv::Mat MakeForeignPage(cv::Size size, cv::RNG& random) {
    cv::Mat page(size, CV_8UC3, cv::Scalar::all(random.uniform(225, 250)));
    // Layout is measured in fortieths of the width, so it scales with the page. At 700 wide the
    // unit is 17.5, and two columns get (700 - 70) / 2 = 315 pixels each.
    const double unit = size.width / 40.0;
    int y = static_cast<int>(unit * 3);
    const int columns = random.uniform(1, 3);
    const int columnWidth = (size.width - static_cast<int>(unit * 4)) / columns;
    while (y < size.height - unit * 3) {
        // Kind 0 is a picture, 1 a bar chart, and 2 to 5 are text, so text fills about two thirds
        // of the bands.
        const int kind = random.uniform(0, 6);
        const int blockHeight = static_cast<int>(unit * random.uniform(3, 10));
        for (int c = 0; c < columns; ++c) {
            const int x0 = static_cast<int>(unit * 2) + c * columnWidth;
            if (kind == 0) {
                cv::Mat picture =
                    SmoothNoise(cv::Size(columnWidth - static_cast<int>(unit), blockHeight), 5, random);
                cv::Mat tinted = TintRandomly(picture, random, {0, 120}, {120, 256});
                // A tall block can start near the bottom and run off the page. x0 and y are not
                // negative, so the visible part begins at the picture's top left corner, and the
                // cut taken from it matches the target's size, which copying into a region
                // requires.
                const cv::Rect at =
                    cv::Rect(x0, y, tinted.cols, tinted.rows) & cv::Rect(0, 0, size.width, size.height);
                tinted(cv::Rect(0, 0, at.width, at.height)).copyTo(page(at));
            } else if (kind == 1) {
                // Six bars share a column divided into sevenths, leaving the last seventh blank. A
                // 350-pixel column gives steps of 50, less 4 for the gap between bars.
                for (int b = 0; b < 6; ++b) {
                    const int top = y + random.uniform(0, blockHeight);
                    const cv::Scalar colour = RandomColour(random, 0, 200);
                    cv::rectangle(page, cv::Point(x0 + b * columnWidth / 7, y + blockHeight),
                                  cv::Point(x0 + (b + 1) * columnWidth / 7 - 4, top), colour, -1);
                }
            } else {
                // Lines are 0.9 units apart. With a unit of 20 and a block of 60, four lines fit,
                // and the last baseline, at 72, falls in the one-unit gap below the block.
                for (int line = 0; line * unit * 0.9 < blockHeight; ++line) {
                    std::string text;
                    // Allows about 0.55 units per character: a 315-pixel column with a unit of
                    // 17.5 gets 33 characters.
                    for (int k = 0; k < columnWidth / (unit * 0.55); ++k) {
                        const bool space = random.uniform(0, 6) == 0;
                        text += space ? ' ' : static_cast<char>('a' + random.uniform(0, 26));
                    }
                    const int ink = random.uniform(0, 80);
                    cv::putText(page, text, cv::Point(x0, y + static_cast<int>((line + 1) * unit * 0.9)),
                                cv::FONT_HERSHEY_SIMPLEX, unit / 40.0, cv::Scalar::all(ink), 1, cv::LINE_AA);
                }
            }
        }
        y += blockHeight + static_cast<int>(unit);
    }
    return page;
}

cv::Mat MakeBackground(cv::Size size, BackgroundKind kind, cv::RNG& random) {
    cv::Mat image;
    switch (kind) {
        case BackgroundKind::Desk:
            image = Desk(size, random);
            DrawClutter(image, random, random.uniform(0, 6));
            break;
        case BackgroundKind::Cloth:
            image = Cloth(size, random);
            break;
        case BackgroundKind::Clutter:
            // The noise is complete before TintRandomly draws its colours, since only one argument
            // uses the generator, so the order of draws is fixed.
            image = TintRandomly(SmoothNoise(size, 3, random), random, {0, 128}, {128, 256});
            DrawClutter(image, random, random.uniform(20, 60));
            break;
        default: {
            image = Desk(size, random);
            const cv::Size pageSize(size.height * 7 / 10, size.height);
            cv::Mat page = MakeForeignPage(pageSize, random);
            // Before rotation, at least half the page's width and three quarters of its height lie
            // inside the picture. At 640x480 the page is 336 wide, and its corner's x runs from
            // -112 to 471.
            const cv::Point2f at = RandomPoint(random, {-pageSize.width / 3, size.width - pageSize.width / 2},
                                               {-size.height / 4, size.height / 4});
            const float angle = static_cast<float>(random.uniform(-0.5, 0.5));
            // Three corners settle an affine map: top left, top right and bottom left. Their
            // targets keep the page's side lengths and right angle, so the page is turned about
            // its top left corner and moved, without scaling or shear.
            const cv::Point2f src[3] = {
                {0, 0}, {static_cast<float>(pageSize.width), 0}, {0, static_cast<float>(pageSize.height)}};
            const cv::Point2f dst[3] = {
                at, at + cv::Point2f(std::cos(angle), std::sin(angle)) * static_cast<float>(pageSize.width),
                at + cv::Point2f(-std::sin(angle), std::cos(angle)) * static_cast<float>(pageSize.height)};
            // The transparent border leaves pixels outside the page untouched, so the desk shows
            // around it. This needs image to hold the desk already, in the same size and type.
            cv::warpAffine(page, image, cv::getAffineTransform(src, dst), size, cv::INTER_LINEAR,
                           cv::BORDER_TRANSPARENT);
        }
    }
    return image;
}

}  // namespace ardeno::recogniser
