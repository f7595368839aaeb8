// Panels set into the car's end faces and body for the exterior builder: an end face closed round
// an opening, the recess behind it (walls and a back), and domed lenses. Geometry only: meshes,
// no materials and nothing of cars; every face is built facing the side it is seen from.
#pragma once

#include <functional>
#include <vector>

#include "mesh.h"

namespace ardeno::cargen {

// An opening in an end face from the centre line outwards (the mirror completes it): from height
// y0 to y1, half width x0 at the bottom and x1 at the top.
struct Opening {
    double y0 = 0, y1 = 0, x0 = 0, x1 = 0;
    double HalfWidthAt(double y) const;
};

// Quad a-b-c-d (a convex outline), turned round if need be so that it faces along `towards`.
void AddFacingQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 towards);

// The flat end face between the centre line and `outline` (a section's points going up its outer
// side, from index `first`), left open over `opening` when one is given. Band i (outline point i
// to i + 1) goes to the mesh `meshOf(i)` returns. Faces along `out`.
void AddEndFace(const std::vector<Vec3>& outline, size_t first, const std::function<Mesh&(size_t)>& meshOf,
                const Opening* opening, Vec3 out);

// The recess behind an opening cut into the end face at z: floor, side and top walls into `walls`,
// the back panel `depth` behind the face into `back`.
void AddRecess(Mesh& walls, Mesh& back, const Opening& opening, double z, double depth, Vec3 out);

// A lens over the quad p00-p10-p11-p01: bilinear, bulging along `out` by up to `bulge` in the
// middle (flush at the rim), nu x nv cells, smoothly shaded.
void AddLens(Mesh& m, Vec3 p00, Vec3 p10, Vec3 p11, Vec3 p01, Vec3 out, double bulge, int nu, int nv);

}  // namespace ardeno::cargen
