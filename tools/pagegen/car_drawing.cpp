// Car side views: a body profile per style (fractions of length and height), scaled to the car's
// dimensions, with wheels at the wheelbase and a glasshouse.
#include "car_drawing.h"

#include <opencv2/imgproc.hpp>

namespace ardeno::pagegen {

namespace {

// The glass outline has four points in a fixed order: rear bottom, rear top, front top, front
// bottom. DrawCarSide picks them by index to place the pillar, so a new style must keep that
// order.
struct Profile {
    std::vector<cv::Point2d> body;  // x 0..1 along the length (front at 1), y 0..1 up from the ground
    std::vector<cv::Point2d> glass;
};

// Matching is exact and case-sensitive. The last profile serves "hatchback" and also any style not
// named here, so a misspelt style still draws a car instead of failing.
Profile ProfileFor(const std::string& style) {
    if (style == "sedan")
        return {{{0.0, 0.18},
                 {0.02, 0.46},
                 {0.16, 0.55},
                 {0.30, 0.62},
                 {0.42, 0.97},
                 {0.68, 0.98},
                 {0.80, 0.66},
                 {0.97, 0.58},
                 {1.0, 0.40},
                 {0.99, 0.18}},
                {{0.33, 0.63}, {0.44, 0.91}, {0.66, 0.92}, {0.76, 0.64}}};
    if (style == "sports")
        return {{{0.0, 0.20},
                 {0.01, 0.50},
                 {0.12, 0.60},
                 {0.34, 0.66},
                 {0.48, 0.97},
                 {0.66, 0.97},
                 {0.86, 0.62},
                 {0.98, 0.52},
                 {1.0, 0.32},
                 {0.98, 0.16}},
                {{0.37, 0.67}, {0.50, 0.90}, {0.64, 0.91}, {0.80, 0.64}}};
    if (style == "mpv")
        return {{{0.0, 0.16},
                 {0.01, 0.80},
                 {0.06, 0.97},
                 {0.62, 0.99},
                 {0.80, 0.72},
                 {0.97, 0.56},
                 {1.0, 0.38},
                 {0.99, 0.16}},
                {{0.05, 0.62}, {0.09, 0.90}, {0.60, 0.92}, {0.75, 0.64}}};
    if (style == "suv")
        return {{{0.0, 0.20},
                 {0.01, 0.78},
                 {0.05, 0.97},
                 {0.66, 0.99},
                 {0.80, 0.70},
                 {0.98, 0.62},
                 {1.0, 0.40},
                 {0.99, 0.20}},
                {{0.05, 0.66}, {0.08, 0.91}, {0.64, 0.93}, {0.75, 0.67}}};
    return {{{0.0, 0.18},
             {0.01, 0.72},
             {0.08, 0.97},
             {0.58, 0.99},
             {0.76, 0.68},
             {0.97, 0.56},
             {1.0, 0.38},
             {0.99, 0.18}},
            {{0.07, 0.64}, {0.11, 0.90}, {0.56, 0.92}, {0.71, 0.65}}};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references into it stay
// valid. The body style strings must match those tested in ProfileFor to get their own outline.
const std::vector<CarSpec>& CatalogueCars() {
    static const std::vector<CarSpec> cars{
        {"Tamo", "Tamo", "City Hatchback", "hatchback", 3895, 1735, 1525, 2525, "City life, well dressed."},
        {"Lunet", "Lunet", "Compact Hatchback", "hatchback", 3790, 1695, 1545, 2500,
         "Small in size, bright in spirit."},
        {"Vesko", "Vesko", "Family MPV", "mpv", 4435, 1695, 1705, 2655, "Room for every story."},
        {"DorviPrestige", "Dorvi Prestige", "Premium Seven-Seat SUV", "suv", 4700, 1845, 1780, 2775,
         "Seven seats. One standard: first class."},
        {"Kesta", "Kesta", "Compact Crossover", "suv", 4180, 1790, 1615, 2580,
         "Compact in town, curious beyond it."},
        {"RimbaPrestige", "Rimba Prestige", "Premium MPV", "mpv", 4810, 1845, 1860, 2850,
         "The lounge that travels."},
        {"Orla", "Orla", "Compact Sedan", "sedan", 4430, 1730, 1475, 2600,
         "Quiet confidence, mile after mile."},
        {"OrlaHatchback", "Orla Hatchback", "Compact Hatchback", "hatchback", 4100, 1730, 1480, 2600,
         "All the poise, with room to spare."},
        {"Marlo", "Marlo", "Sport Sedan", "sedan", 4650, 1800, 1415, 2700,
         "Precision, tailored for the road."},
        {"MarloHatchback", "Marlo Hatchback", "Sport Hatchback", "hatchback", 4350, 1800, 1420, 2700,
         "Sport sense, every day."},
        {"MarloR", "Marlo R", "Performance Hatchback", "sports", 4390, 1880, 1405, 2700,
         "Built for the line between."},
        {"Pavena", "Pavena", "Urban SUV", "suv", 4300, 1790, 1620, 2610,
         "The city, seen from higher ground."},
        {"Galdra", "Galdra", "Seven-Seat SUV", "suv", 4860, 1900, 1800, 2820, "Big journeys, all together."},
    };
    return cars;
}

// Draws onto the existing image, with the front of the car to the right. The box sets scale and
// position but does not clip. In outline mode the two colours are used for lines instead of fills.
void DrawCarSide(cv::Mat& image, cv::Rect box, const CarSpec& car, cv::Scalar body, cv::Scalar glass,
                 bool outlineOnly, int thickness) {
    const Profile profile = ProfileFor(car.bodyStyle);
    // Millimetres to pixels so that the car fills the box's width (or height) keeping proportion.
    const double wheelRadiusMm = 330;
    // The smaller ratio wins, so neither dimension outgrows the box. A car 3895 long and 1525 high
    // in an 800 by 400 box gets min(0.205, 0.256), so the width decides. The extra 40 mm leaves
    // some room above the roof.
    const double scale = std::min(box.width / static_cast<double>(car.lengthMm),
                                  box.height / (static_cast<double>(car.heightMm) + 40.0));
    // The ground line sits 4 pixels above the bottom of the box.
    const double groundY = box.y + box.height - 4;
    // Centres the car when the height decided the scale and width is left over.
    const double x0 = box.x + (box.width - car.lengthMm * scale) / 2;
    auto at = [&](cv::Point2d p) {
        // Profile y 0 maps to 10% of the car's height, not to the ground, and y 1 maps to the full
        // height. The sedan's lower rear corner at 0.18 therefore lies at 26.2%, about 386 mm up
        // on a car 1475 high.
        return cv::Point(cvRound(x0 + p.x * car.lengthMm * scale),
                         cvRound(groundY - (0.10 + 0.90 * p.y) * car.heightMm * scale));
    };
    std::vector<cv::Point> bodyPoly, glassPoly;
    for (const auto& p : profile.body) bodyPoly.push_back(at(p));
    for (const auto& p : profile.glass) glassPoly.push_back(at(p));
    const double overhang = (car.lengthMm - car.wheelbaseMm) / 2.0;
    // The rear overhang gets 5% more than half the leftover length, and the front takes the rest.
    // For length 4430 and wheelbase 2600, half is 915, so the axles sit at 0.217 and 0.804,
    // leaving about 961 mm behind and 869 mm ahead. The distance between the axles remains the
    // true wheelbase.
    const double rearAxle = (overhang * 1.05) / car.lengthMm,
                 frontAxle = (overhang * 1.05 + car.wheelbaseMm) / car.lengthMm;
    const int wheelR = cvRound(wheelRadiusMm * scale);
    // The centre lies one radius above the ground line, so the tyre touches it. The radius is 330
    // mm for every car, and only the scale changes its size in pixels.
    const cv::Point rear(cvRound(x0 + rearAxle * car.lengthMm * scale), cvRound(groundY - wheelR));
    const cv::Point front(cvRound(x0 + frontAxle * car.lengthMm * scale), cvRound(groundY - wheelR));
    if (outlineOnly) {
        cv::polylines(image, bodyPoly, true, body, thickness, cv::LINE_AA);
        // Window lines are one pixel thinner than the body lines, but never below the one pixel
        // needed to draw them.
        cv::polylines(image, glassPoly, true, glass, std::max(1, thickness - 1), cv::LINE_AA);
        for (cv::Point c : {rear, front}) {
            cv::circle(image, c, wheelR, body, thickness, cv::LINE_AA);
            cv::circle(image, c, wheelR / 2, glass, std::max(1, thickness - 1), cv::LINE_AA);
        }
        return;
    }
    // From here on the order matters, since each shape paints over the earlier ones: windows over
    // body, then pillar, crease and lamp, and the wheels last so that they cover the lower edge of
    // the body.
    cv::fillPoly(image, std::vector<std::vector<cv::Point>>{bodyPoly}, body, cv::LINE_AA);
    cv::fillPoly(image, std::vector<std::vector<cv::Point>>{glassPoly}, glass, cv::LINE_AA);
    // The pillar joins the middle of the window's top edge to the middle of its bottom edge, at x
    // 0.55 and 0.545 for the sedan. Drawn in the body colour, it splits the glass into two
    // windows.
    const cv::Point pillarTop = at({(profile.glass[1].x + profile.glass[2].x) / 2, profile.glass[2].y});
    const cv::Point pillarBottom = at({(profile.glass[0].x + profile.glass[3].x) / 2, profile.glass[0].y});
    cv::line(image, pillarTop, pillarBottom, body, std::max(2, thickness * 2), cv::LINE_AA);
    // Scaling the colour darkens each channel, so the crease suits any paint: 200 becomes 120.
    cv::line(image, at({0.03, 0.45}), at({0.97, 0.45}), body * 0.6, 2, cv::LINE_AA);
    // The lamp scales with the wheel, and the minimum radii keep it visible in small drawings.
    cv::ellipse(image, at({0.96, 0.47}), cv::Size(std::max(3, wheelR / 3), std::max(2, wheelR / 6)), 0, 0,
                360, cv::Scalar(200, 240, 255), -1, cv::LINE_AA);
    for (cv::Point c : {rear, front}) {
        // This slightly larger disc leaves a dark ring around the tyre, separating it from the
        // body.
        cv::circle(image, c, wheelR + 6, cv::Scalar(25, 25, 25), -1, cv::LINE_AA);
        cv::circle(image, c, wheelR, cv::Scalar(30, 30, 30), -1, cv::LINE_AA);
        // Multiplying before dividing matters in integer arithmetic: a radius of 67 gives 40,
        // whereas 6 / 10 on its own would be 0.
        cv::circle(image, c, wheelR * 6 / 10, cv::Scalar(190, 190, 195), -1, cv::LINE_AA);
        for (int spoke = 0; spoke < 5; ++spoke) {
            // The spokes are 72 degrees apart. The wheelbase number, taken as radians, turns the
            // whole set, so the starting angle depends on the car but is the same on both of its
            // wheels and in every run.
            const double a = spoke * 2 * CV_PI / 5 + car.wheelbaseMm;
            // Spokes end at 0.55 of the radius, inside the light disc of 0.6, so they do not run
            // into the tyre.
            cv::line(
                image, c,
                c + cv::Point(cvRound(std::cos(a) * wheelR * 0.55), cvRound(std::sin(a) * wheelR * 0.55)),
                cv::Scalar(90, 90, 95), std::max(2, wheelR / 8), cv::LINE_AA);
        }
        // Drawn after the spokes to cover the point where they meet.
        cv::circle(image, c, wheelR / 6, cv::Scalar(60, 60, 60), -1, cv::LINE_AA);
    }
}

}  // namespace ardeno::pagegen
