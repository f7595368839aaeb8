// Side-view masks by filling projected triangles cell by cell; see silhouette.h.
#include "silhouette.h"

#include <algorithm>
#include <cmath>

namespace ardeno::cargen {

namespace {

// Turns a model into a side-view bit mask and compares two masks. SideSilhouette passes each
// triangle of each part, glass included, to FillTriangle, which drops x and sets the cells whose
// centres the triangle covers. Cells are only ever set, so triangle order does not matter, and
// Overlap then counts cells over two finished masks.
void FillTriangle(SideMask& mask, Vec3 a, Vec3 b, Vec3 c) {
    auto col = [](double z) { return z / SideMask::kCell + SideMask::kCols / 2.0; };
    auto row = [](double y) { return y / SideMask::kCell; };
    double ax = col(a.z), ay = row(a.y), bx = col(b.z), by = row(b.y), cx = col(c.z), cy = row(c.y);
    double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    // Triangles seen edge-on have no area in this view and are skipped.
    if (std::fabs(area) < 1e-12) return;
    int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}))));
    int x1 = std::min(SideMask::kCols - 1, int(std::ceil(std::max({ax, bx, cx}))));
    int y0 = std::max(0, int(std::floor(std::min({ay, by, cy}))));
    int y1 = std::min(SideMask::kRows - 1, int(std::ceil(std::max({ay, by, cy}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = (bx - px) * (cy - py) - (cx - px) * (by - py);
            double w1 = (cx - px) * (ay - py) - (ax - px) * (cy - py);
            double w2 = (ax - px) * (by - py) - (bx - px) * (ay - py);
            // The weights take the sign of the area, so both windings fill and the car's near and
            // far sides count alike.
            bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
            if (inside) mask.filled[size_t(y) * SideMask::kCols + x] = true;
        }
}

}  // namespace

SideMask SideSilhouette(const Model& model) {
    SideMask mask;
    for (const Part& part : model.parts)
        for (const Primitive& prim : part.primitives) {
            const Mesh& m = prim.mesh;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                FillTriangle(mask, m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                             m.positions[m.indices[i + 2]]);
        }
    return mask;
}

double Overlap(const SideMask& a, const SideMask& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.filled.size(); ++i) {
        both += a.filled[i] && b.filled[i];
        either += a.filled[i] || b.filled[i];
    }
    // 300 shared cells out of 400 filled in either give 0.75; two empty masks give 0, avoiding a
    // division by zero.
    return either ? double(both) / double(either) : 0.0;
}

}  // namespace ardeno::cargen
