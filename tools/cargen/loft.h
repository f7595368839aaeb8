// Lofted surfaces: a grid of points (stations along the car, profile points across it) turned
// into triangles, each quad routed to a material's mesh, with smooth normals inside "blocks"
// separated by crease stations and crease profile points. Used for the body shell, glasshouse
// and cabin; knows nothing about cars.
#pragma once

#include <functional>
#include <vector>

#include "mesh.h"

namespace ardeno::cargen {

struct LoftGrid {
    // rows[station][point]; all rows have the same number of points.
    std::vector<std::vector<Vec3>> rows;
    // creaseRow[s]: normals are not shared across station s. creasePoint[p]: nor across point p.
    std::vector<bool> creaseRow;
    std::vector<bool> creasePoint;
    // Normals of points lying on x = 0 get their x component removed, so mirrored halves meet
    // without a shading seam.
    bool seamAtZeroX = true;
};

// Emits every quad (station s..s+1, point p..p+1) into `targets[route(s, p)]` (skipped when the
// route returns a negative index). Faces point along cross(d point, d station) unless `flip`.
void EmitLoft(const LoftGrid& grid, const std::function<int(int, int)>& route, std::vector<Mesh*> targets,
              bool flip = false);

}  // namespace ardeno::cargen
