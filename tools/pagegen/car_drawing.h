// Stylised side views of the catalogue's cars, drawn from body style and dimensions: used for
// the picture area of a page until a rendered picture of the car exists, and for the blueprint.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace ardeno::pagegen {

struct CarSpec {
    std::string model;        // enum name, e.g. "DorviPrestige"
    std::string displayName;  // e.g. "Dorvi Prestige"
    std::string typeLine;     // e.g. "Premium Seven-Seat SUV"
    std::string bodyStyle;    // hatchback, mpv, suv, sedan, sports
    int lengthMm, widthMm, heightMm, wheelbaseMm;
    std::string tagline;  // the tagline of the app's tagline picture (content/Taglines)
};

// The thirteen cars in enumeration order.
const std::vector<CarSpec>& CatalogueCars();

// Draws the side view into box (facing right), filled with body/glass colours, or as an outline
// when outlineOnly.
void DrawCarSide(cv::Mat& image, cv::Rect box, const CarSpec& car, cv::Scalar body, cv::Scalar glass,
                 bool outlineOnly, int thickness = 3);

}  // namespace ardeno::pagegen
