// The generative fields behind a catalogue page: five texture-rich kinds (flow strokes, a
// triangle mosaic, contour bands, shape confetti, cells), each drawn from the page's random
// generator around the page's hue, so that every page has corners of its own all over it.
#pragma once

#include <opencv2/core.hpp>

namespace ardeno::pagegen {

enum class FieldKind { Flow, Mosaic, Contours, Confetti, Cells, Count };

// Paints the whole of area (BGR) with the field.
void DrawField(cv::Mat& area, FieldKind kind, double hue, cv::RNG& r);

}  // namespace ardeno::pagegen
