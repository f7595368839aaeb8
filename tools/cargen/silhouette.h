// Side-view silhouettes of built exteriors: every triangle projected onto the car's side plane
// (z along, y up) and filled into a centimetre grid, and the overlap of two such masks. Used by
// `ardeno-cargen --silhouettes` to show the cars stay told apart by outline.
#pragma once

#include <vector>

#include "model.h"

namespace ardeno::cargen {

struct SideMask {
    static constexpr double kCell = 0.01;           // metres
    static constexpr int kCols = 600, kRows = 240;  // 6 m x 2.4 m, centred on z = 0, from the ground
    std::vector<bool> filled = std::vector<bool>(size_t(kCols) * kRows, false);
};

SideMask SideSilhouette(const Model& model);
// Intersection over union of two masks (0: disjoint, 1: identical).
double Overlap(const SideMask& a, const SideMask& b);

}  // namespace ardeno::cargen
