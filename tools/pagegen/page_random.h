// Random draws for the page art, one draw per call: the order of draws inside one call's
// arguments is unspecified, so a colour or point made of several draws in one expression would
// differ between compilers. Every multi-draw value goes through these helpers.
#pragma once

#include <opencv2/core.hpp>

namespace ardeno::pagegen {

inline int Draw(cv::RNG& r, int low, int high) {
    return r.uniform(low, high);
}

inline double Draw(cv::RNG& r, double low, double high) {
    return r.uniform(low, high);
}

inline cv::Point DrawPoint(cv::RNG& r, cv::Rect in) {
    const int x = r.uniform(in.x, in.x + std::max(1, in.width));
    const int y = r.uniform(in.y, in.y + std::max(1, in.height));
    return {x, y};
}

inline cv::Point DrawOffset(cv::RNG& r, int reach) {
    const int x = r.uniform(-reach, reach + 1);
    const int y = r.uniform(-reach, reach + 1);
    return {x, y};
}

// A colour from the HSV ranges (hue in degrees / 2 as OpenCV keeps it, wrapped).
cv::Scalar Hsv(double h, double s, double v);

inline cv::Scalar DrawHsv(cv::RNG& r, double hue, double hueSpread, cv::Vec2d sat, cv::Vec2d val) {
    const double h = hue + r.uniform(-hueSpread, hueSpread);
    const double s = r.uniform(sat[0], sat[1]);
    const double v = r.uniform(val[0], val[1]);
    return Hsv(h, s, v);
}

}  // namespace ardeno::pagegen
