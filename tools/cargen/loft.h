// Lofted surfaces: a grid of points (stations along the car, profile points across it) turned
// into triangles, each quad routed to a material's mesh, with smooth normals inside "blocks"
// separated by crease stations and crease profile points, and smooth section outlines. Used for the body
// shell, glasshouse and cabin; knows nothing about cars.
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

// A cross-section's outline through its profile points, smooth (a Hermite curve whose tangents
// follow the neighbouring points, or with `bisect` halve the angle between the directions to
// them, so a short segment beside a long one does not bend; scaled to each segment's length so
// short segments never loop)
// except at points marked in `corner`, where the outline turns sharply. `lastTangent`, when
// non-zero, is the direction at the final point (a section ending on the centre line crosses it
// level). `t` is the fractional point index.
struct SectionCurve {
    std::vector<Vec3> points;
    std::vector<bool> corner;
    Vec3 lastTangent;
    bool bisect = false;

    Vec3 At(double t) const;
    // Points of the outline with segment i split into steps[i] pieces; `segmentOf` receives the
    // original segment of every dense segment and `firstOf` the dense index of every point.
    std::vector<Vec3> Dense(const std::vector<int>& steps, std::vector<int>* segmentOf = nullptr,
                            std::vector<int>* firstOf = nullptr) const;
};

// Emits every quad (station s..s+1, point p..p+1) into `targets[route(s, p)]` (skipped when the
// route returns a negative index). Faces point along cross(d point, d station) unless `flip`.
void EmitLoft(const LoftGrid& grid, const std::function<int(int, int)>& route, std::vector<Mesh*> targets,
              bool flip = false);

}  // namespace ardeno::cargen
