// Per-vertex occlusion by marching fixed hemisphere rays through a voxel grid of the model's
// surfaces; see occlusion.h.
#include "occlusion.h"

#include <algorithm>
#include <cmath>

namespace ardeno::cargen {

namespace {

// Measures how open the space above each vertex is and stores it as a factor from 0 to 1.
// BakeOcclusion sizes a Grid round the whole model, marks the voxels that the non-glass triangles
// pass through, then marches rays from the vertices and looks each step up in the grid. The grid
// must be complete before the first ray is cast, because one part can shade another.
constexpr double kVoxel = 0.02;  // metres
constexpr double kReach = 0.45;  // rays count what they meet within this distance
constexpr int kRays = 48;

class Grid {
public:
    explicit Grid(const Model& model) {
        for (const Part& part : model.parts)
            for (const Primitive& prim : part.primitives)
                for (const Vec3& p : prim.mesh.positions) {
                    lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
                    hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
                }
        // A ray starts two voxels off its surface, so it can still run slightly past this padding;
        // Solid answers false out there, which is right because no geometry lies outside the
        // unpadded bounds.
        lo_ = lo_ - Vec3{kReach, kReach, kReach};
        hi_ = hi_ + Vec3{kReach, kReach, kReach};
        nx_ = int((hi_.x - lo_.x) / kVoxel) + 1;
        ny_ = int((hi_.y - lo_.y) / kVoxel) + 1;
        nz_ = int((hi_.z - lo_.z) / kVoxel) + 1;
        cells_.assign(size_t(nx_) * ny_ * nz_, false);
    }

    // Marks every voxel a triangle passes through (sampled finer than a voxel).
    void Fill(Vec3 a, Vec3 b, Vec3 c) {
        double longest = std::max({Length(b - a), Length(c - b), Length(a - c)});
        // Steps are at most half a voxel along each edge: a longest edge of 0.095 m gives
        // ceil(9.5) = 10. The minimum of 1 keeps a triangle shrunk to a point from dividing by
        // zero below.
        int n = std::max(1, int(std::ceil(longest / (0.5 * kVoxel))));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j) {
                double u = double(i) / n, v = double(j) / n;
                Set(a + (b - a) * u + (c - a) * v);
            }
    }

    bool Solid(Vec3 p) const {
        int x = int((p.x - lo_.x) / kVoxel), y = int((p.y - lo_.y) / kVoxel), z = int((p.z - lo_.z) / kVoxel);
        if (x < 0 || y < 0 || z < 0 || x >= nx_ || y >= ny_ || z >= nz_) return false;
        return cells_[(size_t(z) * ny_ + y) * nx_ + x];
    }

private:
    void Set(Vec3 p) {
        int x = int((p.x - lo_.x) / kVoxel), y = int((p.y - lo_.y) / kVoxel), z = int((p.z - lo_.z) / kVoxel);
        if (x < 0 || y < 0 || z < 0 || x >= nx_ || y >= ny_ || z >= nz_) return;
        // Must use the same x-fastest index as Solid.
        cells_[(size_t(z) * ny_ + y) * nx_ + x] = true;
    }

    Vec3 lo_{1e30, 1e30, 1e30}, hi_{-1e30, -1e30, -1e30};
    int nx_ = 0, ny_ = 0, nz_ = 0;
    std::vector<bool> cells_;
};

// Evenly spread unit directions over the sphere (a Fibonacci spiral).
std::vector<Vec3> Directions() {
    std::vector<Vec3> d;
    const double golden = M_PI * (3 - std::sqrt(5.0));
    for (int i = 0; i < 2 * kRays; ++i) {
        // Heights run evenly from about 0.99 down to -0.99 over 96 directions, so roughly kRays of
        // them fall in the hemisphere above a given normal.
        double y = 1 - (i + 0.5) / kRays;
        double r = std::sqrt(std::max(0.0, 1 - y * y));
        d.push_back({r * std::cos(golden * i), y, r * std::sin(golden * i)});
    }
    return d;
}

}  // namespace

void BakeOcclusion(Model& model) {
    Grid grid(model);
    // The ground under the car hides the lower hemisphere of the underside and the wheel wells.
    auto casts = [&](const Primitive& prim) { return prim.material != "Glass"; };
    for (const Part& part : model.parts)
        for (const Primitive& prim : part.primitives) {
            if (!casts(prim)) continue;
            const Mesh& m = prim.mesh;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                grid.Fill(m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                          m.positions[m.indices[i + 2]]);
        }
    const std::vector<Vec3> dirs = Directions();
    for (Part& part : model.parts)
        for (Primitive& prim : part.primitives) {
            Mesh& m = prim.mesh;
            m.occlusion.assign(m.positions.size(), 1.0f);
            if (!casts(prim)) continue;
            for (size_t v = 0; v < m.positions.size(); ++v) {
                Vec3 n = m.normals[v];
                // Lifted 0.04 m off the surface, or the voxels filled by the vertex's own
                // triangles would count as hits.
                Vec3 start = m.positions[v] + n * (2.0 * kVoxel);
                double open = 0, total = 0;
                for (const Vec3& d : dirs) {
                    double cosine = Dot(d, n);
                    if (cosine <= 0) continue;
                    // Cosine weighting lets directions near the normal count more than grazing
                    // ones.
                    total += cosine;
                    bool hit = false;
                    for (double t = 0; t <= kReach && !hit; t += 0.5 * kVoxel) {
                        Vec3 p = start + d * t;
                        // Below y = 0 is ground, which blocks like a filled voxel.
                        hit = p.y < 0 || grid.Solid(p);
                    }
                    if (!hit) open += cosine;
                }
                // With a zero normal no direction passes the cosine test, so the vertex stays
                // fully open.
                m.occlusion[v] = total > 0 ? float(open / total) : 1.0f;
            }
        }
}

}  // namespace ardeno::cargen
