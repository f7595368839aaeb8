// Triangle meshes for the car generator: vector maths, a mesh with welded vertices, and the
// primitive shapes (boxes, lathes, mirrored copies) the exterior and cabin builders compose.
// Used by every builder and by the GLB writer and previewer. Holds geometry only: no materials,
// no file formats.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace ardeno::cargen {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
// Unit vector along a; `fallback` when a is (nearly) zero, so degenerate faces never yield NaN.
inline Vec3 Normalize(Vec3 a, Vec3 fallback = {0, 1, 0}) {
    double len = Length(a);
    return len > 1e-12 ? a * (1.0 / len) : fallback;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, double t) {
    return a + (b - a) * t;
}
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double Clamp01(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline double Smooth(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // Baked ambient occlusion per vertex (1 open, 0 hidden); empty until baked.
    std::vector<float> occlusion;

    // Adds a vertex, reusing an identical one (same position and normal) already in the mesh.
    uint32_t AddVertex(Vec3 p, Vec3 n);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Flat-shaded triangle / quad; winding counter-clockwise seen from the front side.
    void AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c);
    void AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    void Append(const Mesh& other);
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

private:
    struct Key {
        float v[6];
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, uint32_t, KeyHash> lookup_;
};

// Copy of `m` reflected in the x = 0 plane (windings flipped so faces keep facing outwards).
Mesh MirroredX(const Mesh& m);
// `m` plus its mirror image: builders model the car's +X half and complete it with this.
Mesh WithMirror(const Mesh& m);
Mesh Transformed(const Mesh& m, const std::function<Vec3(Vec3)>& point, const std::function<Vec3(Vec3)>& dir);
Mesh Translated(const Mesh& m, Vec3 offset);
Mesh Inverted(const Mesh& m);  // same surface seen from the other side

// Axis-aligned box between two corners, flat shaded, faces outwards.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi);
// Box spanned by a centre and three half-axis vectors (any orientation), faces outwards.
void AddOrientedBox(Mesh& m, Vec3 centre, Vec3 ax, Vec3 ay, Vec3 az);
// Tapered block: bottom rectangle (x0..x1, z0..z1) at y0, top rectangle inset by `inset` at y1.
void AddTaperedBlock(Mesh& m, double x0, double x1, double y0, double y1, double z0, double z1, double inset);

// Surface of revolution around the axis through `centre` along unit `axis`. `profile` holds
// (radius, axial offset) pairs; each profile segment becomes a band, smooth around the axis and
// flat across the profile (shared across it too with `smoothProfile`: a rounded section). Drawn
// in a plane with the axial offset to the right and the radius upwards, each band faces to the
// left of the walking direction (walking along +axis at constant radius faces away from the axis;
// walking towards the axis at the +axis end faces +axis).
void AddLathe(Mesh& m, Vec3 centre, Vec3 axis, const std::vector<std::pair<double, double>>& profile,
              int segments, double phase = 0.0, bool smoothProfile = false);

}  // namespace ardeno::cargen
