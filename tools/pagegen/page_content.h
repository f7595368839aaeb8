// What a catalogue page says about its car, read from the app's content: the specification's
// sections and key figures (Specs/<Model>.txt), the price and paint list of the car template
// (templates/Cars/<Model>.json, paints resolved against the app's palette), the tagline picture
// (Taglines/Tagline_<Model>.png) and the rendered hero picture. Made-up pages fill it themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "car_drawing.h"

namespace ardeno::pagegen {

struct SpecLine {
    std::string section, key, value;
};

struct Swatch {
    std::string name;
    cv::Scalar bgr;
    bool twoTone = false;  // a black roof over the paint
};

struct PageContent {
    CarSpec car;
    std::string price;             // e.g. "From EUR 23,800"
    std::vector<SpecLine> spec;    // every "key: value" line, in file order
    std::vector<Swatch> swatches;  // the car's paints
    cv::Mat tagline;               // BGRA, light text for a dark ground; may be empty
    cv::Mat render;                // BGR or BGRA picture of the car; empty: the drawn side view

    // The value of the first line with that key ("" when there is none).
    std::string Value(const std::string& key, const std::string& section = "") const {
        for (const SpecLine& line : spec)
            if (line.key == key && (section.empty() || line.section == section)) return line.value;
        return "";
    }
};

// Reads the content of one car; the error names the file (and line) at fault.
bool LoadPageContent(const std::filesystem::path& contentDir, const CarSpec& car,
                     const std::filesystem::path& renderFile, PageContent* out, std::string* error);

}  // namespace ardeno::pagegen
