// Mesh building blocks for the car generator: welded vertices, flat faces, boxes, lathes and
// mirror copies. Used by the exterior and cabin builders; never writes files.
#include "mesh.h"

#include <cstring>

namespace ardeno::cargen {

// Builds indexed meshes in which corners share a vertex when position and normal match as floats.
// Shapes and copies alike go through AddVertex and AddTriangle, so positions, normals and lookup_
// grow together; pushing to the vectors directly would leave lookup_ behind. Copies that reverse a
// surface must change normals and winding together. Nothing here extends or transforms occlusion,
// so it has to be baked after the geometry is complete.
bool Mesh::Key::operator==(const Key& o) const {
    return std::memcmp(v, o.v, sizeof(v)) == 0;
}

// Mixes the bit patterns of the six floats, one word at a time. Equality compares bytes, so
// hashing the same bytes ensures that equal keys hash alike.
size_t Mesh::KeyHash::operator()(const Key& k) const {
    uint32_t bits[6];
    std::memcpy(bits, k.v, sizeof(bits));
    size_t h = 1469598103934665603ull;
    for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    return h;
}

uint32_t Mesh::AddVertex(Vec3 p, Vec3 n) {
    Key key{{float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z)}};
    for (float& f : key.v)
        if (f == 0.0f) f = 0.0f;  // folds -0 into +0 so equal vertices weld
    auto it = lookup_.find(key);
    if (it != lookup_.end()) return it->second;
    auto index = uint32_t(positions.size());
    positions.push_back(p);
    normals.push_back(n);
    lookup_.emplace(key, index);
    return index;
}

// Drops triangles with a repeated index, as happens when two corners have welded. Corners at one
// position with different normals have different indices and are not caught.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (a == b || b == c || a == c) return;
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Cross(b - a, c - a);
    // Tested before normalising, because Normalize would give a zero-area face its fallback normal
    // instead of revealing it.
    if (Length(n) < 1e-12) return;
    n = Normalize(n);
    AddTriangle(AddVertex(a, n), AddVertex(b, n), AddVertex(c, n));
}

// Corners must run around the edge. The diagonals give one normal for both halves, even when the
// four points are not quite in a plane.
void Mesh::AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Vec3 n = Normalize(Cross(c - a, d - b));
    if (Length(Cross(c - a, d - b)) < 1e-12) return;
    uint32_t ia = AddVertex(a, n), ib = AddVertex(b, n), ic = AddVertex(c, n), id = AddVertex(d, n);
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

// Incoming vertices weld with those already present, so indices are translated through remap
// rather than shifted by an offset.
void Mesh::Append(const Mesh& other) {
    std::vector<uint32_t> remap(other.positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i)
        remap[i] = AddVertex(other.positions[i], other.normals[i]);
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3)
        AddTriangle(remap[other.indices[i]], remap[other.indices[i + 1]], remap[other.indices[i + 2]]);
}

// Directions have their own function so that a move leaves normals alone. The winding is kept, so
// a point function that reflects needs its triangles reversed afterwards.
Mesh Transformed(const Mesh& m, const std::function<Vec3(Vec3)>& point,
                 const std::function<Vec3(Vec3)>& dir) {
    Mesh out;
    std::vector<uint32_t> remap(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i)
        remap[i] = out.AddVertex(point(m.positions[i]), Normalize(dir(m.normals[i])));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        out.AddTriangle(remap[m.indices[i]], remap[m.indices[i + 1]], remap[m.indices[i + 2]]);
    return out;
}

Mesh MirroredX(const Mesh& m) {
    auto flip = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
    Mesh mirrored = Transformed(m, flip, flip);
    // A reflection turns counter-clockwise triangles clockwise; swapping two corners restores them
    // without touching the vertices.
    for (size_t i = 0; i + 2 < mirrored.indices.size(); i += 3)
        std::swap(mirrored.indices[i + 1], mirrored.indices[i + 2]);
    return mirrored;
}

// Vertices at x = 0 whose normal has no x part equal their own mirror image and weld, which joins
// the two halves.
Mesh WithMirror(const Mesh& m) {
    Mesh out = m;
    out.Append(MirroredX(m));
    return out;
}

Mesh Translated(const Mesh& m, Vec3 offset) {
    return Transformed(
        m, [&](Vec3 p) { return p + offset; }, [](Vec3 n) { return n; });
}

Mesh Inverted(const Mesh& m) {
    Mesh out = Transformed(
        m, [](Vec3 p) { return p; }, [](Vec3 n) { return n * -1.0; });
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    return out;
}

void AddOrientedBox(Mesh& m, Vec3 c, Vec3 ax, Vec3 ay, Vec3 az) {
    auto corner = [&](int sx, int sy, int sz) { return c + ax * sx + ay * sy + az * sz; };
    // Each face listed counter-clockwise seen from outside for a right-handed (ax, ay, az).
    bool rightHanded = Dot(Cross(ax, ay), az) > 0;
    // Left-handed axes mirror the box, so the corner order is reversed to keep the faces outwards.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 cc, Vec3 d) {
        if (rightHanded)
            m.AddFlatQuad(a, b, cc, d);
        else
            m.AddFlatQuad(d, cc, b, a);
    };
    quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));
    quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1));
    quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1));
    quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1));
    quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));
    quad(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1));
}

void AddBox(Mesh& m, Vec3 lo, Vec3 hi) {
    // If lo and hi are swapped on one axis, that half-extent turns negative and AddOrientedBox
    // reverses the corners, so faces still point outwards.
    Vec3 c = (lo + hi) * 0.5, h = (hi - lo) * 0.5;
    AddOrientedBox(m, c, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z});
}

// Expects x0 < x1, y0 < y1 and z0 < z1 for outward faces. The inset applies on both sides: a width
// of 0.4 with inset 0.05 leaves a top 0.3 wide.
void AddTaperedBlock(Mesh& m, double x0, double x1, double y0, double y1, double z0, double z1,
                     double inset) {
    Vec3 b[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
    Vec3 t[4] = {{x0 + inset, y1, z0 + inset},
                 {x1 - inset, y1, z0 + inset},
                 {x1 - inset, y1, z1 - inset},
                 {x0 + inset, y1, z1 - inset}};
    m.AddFlatQuad(t[0], t[3], t[2], t[1]);
    m.AddFlatQuad(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        m.AddFlatQuad(b[j], b[i], t[i], t[j]);
    }
}

void AddLathe(Mesh& m, Vec3 centre, Vec3 axis, const std::vector<std::pair<double, double>>& profile,
              int segments, double phase, bool smoothProfile) {
    axis = Normalize(axis);
    // A helper nearly parallel to the axis would make the cross product vanish, so an axis close
    // to y uses x instead.
    Vec3 helper = std::fabs(axis.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Normalize(Cross(helper, axis));
    Vec3 v = Cross(axis, u);
    // Each band's normal in the (axial, radial) plane, and at every profile point the mean of
    // the bands meeting there (used when the profile is shaded smoothly).
    size_t n = profile.size();
    std::vector<std::pair<double, double>> band(n > 1 ? n - 1 : 0), point(n, {0.0, 0.0});
    for (size_t i = 0; i + 1 < n; ++i) {
        double ds = profile[i + 1].second - profile[i].second, dr = profile[i + 1].first - profile[i].first;
        double len = std::sqrt(ds * ds + dr * dr);
        // The normal is the profile step turned by 90 degrees: a step along +axis at constant
        // radius has dr = 0 and gives (0, 1), straight outwards. A zero-length band adds nothing
        // to its neighbours.
        band[i] = len > 1e-9 ? std::pair{-dr / len, ds / len} : std::pair{0.0, 0.0};
        for (size_t k : {i, i + 1}) {
            point[k].first += band[i].first;
            point[k].second += band[i].second;
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        auto [r0, s0] = profile[i];
        auto [r1, s1] = profile[i + 1];
        double ds = s1 - s0, dr = r1 - r0;
        if (std::fabs(ds) + std::fabs(dr) < 1e-9) continue;
        auto at0 = smoothProfile ? point[i] : band[i], at1 = smoothProfile ? point[i + 1] : band[i];
        for (int j = 0; j < segments; ++j) {
            // Angles come from j rather than a running sum, so one segment's end equals the next
            // one's start exactly and their vertices can weld. With 8 segments each step is 45
            // degrees.
            double a0 = phase + 2 * M_PI * j / segments, a1 = phase + 2 * M_PI * (j + 1) / segments;
            Vec3 rad0 = u * std::cos(a0) + v * std::sin(a0);
            Vec3 rad1 = u * std::cos(a1) + v * std::sin(a1);
            Vec3 n0 = Normalize(axis * -dr + rad0 * ds), n1 = Normalize(axis * -dr + rad1 * ds);
            auto normal = [&](std::pair<double, double> an, Vec3 rad, Vec3 flat) {
                return smoothProfile ? Normalize(axis * an.first + rad * an.second, flat) : flat;
            };
            Vec3 p00 = centre + axis * s0 + rad0 * r0, p01 = centre + axis * s0 + rad1 * r0;
            Vec3 p10 = centre + axis * s1 + rad0 * r1, p11 = centre + axis * s1 + rad1 * r1;
            uint32_t i00 = m.AddVertex(p00, normal(at0, rad0, n0)),
                     i01 = m.AddVertex(p01, normal(at0, rad1, n1));
            uint32_t i10 = m.AddVertex(p10, normal(at1, rad0, n0)),
                     i11 = m.AddVertex(p11, normal(at1, rad1, n1));
            // Orient each triangle by the band's intended normal.
            auto tri = [&](uint32_t a, uint32_t b, uint32_t c, Vec3 n) {
                Vec3 g = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
                if (Dot(g, n) >= 0)
                    m.AddTriangle(a, b, c);
                else
                    m.AddTriangle(a, c, b);
            };
            Vec3 nMid = Normalize(n0 + n1);
            // At radius zero two corners meet on the axis but may have different normals, so
            // AddTriangle would not drop the empty triangle. A cone tip therefore gets one
            // triangle per segment.
            if (r0 > 1e-9) tri(i00, i01, i11, nMid);
            if (r1 > 1e-9) tri(i00, i11, i10, nMid);
        }
    }
}

}  // namespace ardeno::cargen
