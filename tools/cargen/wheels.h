// Wheels for the exterior: a lathed tyre with rounded sidewalls, a rim with spokes, a brake disc
// with its caliper behind them, a dark recessed dish and a hub cap. Used by the exterior builder;
// the wheel faces +x (outwards on the car's +X side) and is mirrored with the rest of that half.
#pragma once

#include "mesh.h"

namespace ardeno::cargen {

struct WheelMeshes {
    Mesh* tyre;
    Mesh* chrome;
    Mesh* dark;
};

// `segments` round the axis (the hub cap takes a third of them).
void AddWheel(const WheelMeshes& out, Vec3 centre, double radius, double width, double rimRatio, int spokes,
              int segments);

}  // namespace ardeno::cargen
