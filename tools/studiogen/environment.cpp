// The studio's environment map: tracing the room, prefiltering and irradiance; see environment.h.
#include "environment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/environment_map.h"
#include "platform/image_data.h"
#include "studio_layout.h"

namespace ardeno::studio {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Where the light is seen from: the middle of a car on the turntable.
constexpr double kEyeHeight = 0.8;

struct V3 {
    double x, y, z;
    V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double s) const { return {x * s, y * s, z * s}; }
};
double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalise(V3 v) {
    return v * (1.0 / std::sqrt(Dot(v, v)));
}

double Smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The renderer's tone map for lit surfaces (shader_sources.cpp), and its inverse: the studio's
// unlit surfaces show their colour as it is, so the light they send to a mirror is the radiance
// that a lit surface would need to show that same colour.
double ToneMap(double x) {
    x *= 0.62;
    return std::clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
double Shown(double srgb) {
    const double target = std::min(Linear(srgb), 0.98);
    double lo = 0, hi = 64;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (ToneMap(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}
V3 Shown(const double (&srgb)[3]) {
    return {Shown(srgb[0]), Shown(srgb[1]), Shown(srgb[2])};
}
V3 Mix(V3 a, V3 b, double t) {
    return a + (b - a) * t;
}

// How far inside a rectangle of half extents (hu, hv) the point (u, v) lies, faded over 0.25 m at
// the edges, so that the soft boxes' rims do not alias in the sharpest level.
double Panel(double u, double v, double hu, double hv) {
    return Smoothstep(0.0, 0.25, hu - std::fabs(u)) * Smoothstep(0.0, 0.25, hv - std::fabs(v));
}

// The room's surfaces send half the light that would show them on a car as bright as they show
// themselves (a photographer's studio flags its walls): a painted body then keeps its colour's
// depth, and the soft boxes give the bright highlights.
constexpr double kRoomLight = 0.5;

struct Room {
    V3 floor = Shown(kFloorColour) * kRoomLight, turntable = Shown(kTurntableColour) * kRoomLight;
    V3 backdrop = Shown(kBackdropColour) * kRoomLight, horizon = Shown(kHorizonColour) * kRoomLight;
};

// Radiance arriving at the eye from direction d (unit, y up).
V3 Radiance(const Room& room, V3 d) {
    const V3 eye{0, kEyeHeight, 0};
    double nearest = 1e30;
    V3 colour{0, 0, 0};
    // The wall: a cylinder round the studio, its top at the wall height; beyond it the ceiling.
    const double planar = d.x * d.x + d.z * d.z;
    if (planar > 1e-12) {
        const double t = kWallRadius / std::sqrt(planar);
        const V3 p = eye + d * t;
        if (p.y >= 0 && p.y <= kWallHeight) {
            nearest = t;
            const double height = std::clamp(p.y / std::sqrt(Dot(p, p)), 0.0, 1.0);
            colour = Mix(room.horizon, room.backdrop, Smoothstep(0.0, 0.45, height));
        }
    }
    if (d.y < 0) {
        const double t = -kEyeHeight / d.y;
        if (t < nearest) {
            nearest = t;
            const V3 p = eye + d * t;
            const double r = std::sqrt(p.x * p.x + p.z * p.z);
            const V3 near = r < kTurntableRadius ? room.turntable : room.floor;
            colour = Mix(near, room.horizon, Smoothstep(3.5, kFloorRadius, r));
        }
    } else if (d.y > 0) {
        const double t = (kWallHeight - kEyeHeight) / d.y;
        if (t < nearest) {
            nearest = t;
            colour = V3{0.12, 0.125, 0.13};
        }
        // The overhead soft box, long along the car.
        const double tb = (7.5 - kEyeHeight) / d.y;
        const V3 p = eye + d * tb;
        if (tb < nearest) colour = colour + V3{4.5, 4.5, 4.6} * Panel(p.x, p.z, 1.8, 3.4);
    }
    // Upright soft boxes standing before the wall: a large key at the front left, a weaker fill
    // at the front right and two strips behind, so that the light has a side and turning it shows.
    struct Upright {
        double angle, width, top, strength;
    };
    const Upright uprights[] = {
        {-0.3, 2.0, 3.4, 5.0}, {0.3, 1.4, 2.6, 2.2}, {0.8, 0.7, 2.6, 3.0}, {-0.8, 0.7, 2.6, 3.0}};
    for (const Upright& u : uprights) {
        const double a = kPi * u.angle;
        const V3 out{std::sin(a), 0, std::cos(a)}, side{std::cos(a), 0, -std::sin(a)};
        const double facing = Dot(d, out);
        if (facing <= 0) continue;
        const double t = (kWallRadius - 3.0) / facing;
        if (t >= nearest) continue;
        const V3 p = eye + d * t;
        colour = colour +
                 V3{1.0, 0.99, 0.97} * (u.strength * Panel(Dot(p, side), p.y - 0.4 - u.top, u.width, u.top));
    }
    return colour;
}

// The direction through texel coordinates (s, t) in [0, 1] of a cube face, in the order and
// orientation of the cube-map convention (+x, -x, +y, -y, +z, -z).
V3 FaceDirection(int face, double s, double t) {
    const double sc = 2 * s - 1, tc = 2 * t - 1;
    switch (face) {
        case 0:
            return Normalise({1, -tc, -sc});
        case 1:
            return Normalise({-1, -tc, sc});
        case 2:
            return Normalise({sc, 1, tc});
        case 3:
            return Normalise({sc, -1, -tc});
        case 4:
            return Normalise({sc, -tc, 1});
        default:
            return Normalise({-sc, -tc, -1});
    }
}

double RadicalInverse(uint32_t bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return double(bits) * 2.3283064365386963e-10;
}

// A fixed offset per texel (a hash of its index) turns the sample pattern's banding into fine grain.
double TexelOffset(uint32_t index) {
    index = (index ^ 61u) ^ (index >> 16u);
    index *= 9u;
    index ^= index >> 4u;
    index *= 0x27d4eb2du;
    index ^= index >> 15u;
    return double(index) * 2.3283064365386963e-10;
}

void Basis(V3 n, V3* tangent, V3* bitangent) {
    const V3 up = std::fabs(n.y) < 0.999 ? V3{0, 1, 0} : V3{1, 0, 0};
    *tangent = Normalise(Cross(up, n));
    *bitangent = Cross(n, *tangent);
}

// The mirror direction's light prefiltered by the GGX lobe of a roughness (split-sum, n = v = r).
V3 Prefiltered(const Room& room, V3 n, double roughness, int samples, uint32_t texel) {
    const double alpha = roughness * roughness;
    V3 t, b;
    Basis(n, &t, &b);
    const double offset = TexelOffset(texel);
    V3 sum{0, 0, 0};
    double weight = 0;
    for (int i = 0; i < samples; ++i) {
        const double u = std::fmod((i + 0.5) / samples + offset, 1.0), v = RadicalInverse(uint32_t(i));
        const double phi = 2 * kPi * v;
        const double cosTheta = std::sqrt((1 - u) / (1 + (alpha * alpha - 1) * u));
        const double sinTheta = std::sqrt(1 - cosTheta * cosTheta);
        const V3 h = t * (sinTheta * std::cos(phi)) + b * (sinTheta * std::sin(phi)) + n * cosTheta;
        const V3 l = h * (2 * Dot(n, h)) - n;
        const double nl = Dot(n, l);
        if (nl <= 0) continue;
        sum = sum + Radiance(room, l) * nl;
        weight += nl;
    }
    return weight > 0 ? sum * (1.0 / weight) : Radiance(room, n);
}

// Diffuse irradiance over pi: the cosine-weighted mean of the light over the hemisphere round n.
V3 Irradiance(const Room& room, V3 n, int samples, uint32_t texel) {
    V3 t, b;
    Basis(n, &t, &b);
    const double offset = TexelOffset(texel);
    V3 sum{0, 0, 0};
    for (int i = 0; i < samples; ++i) {
        const double u = std::fmod((i + 0.5) / samples + offset, 1.0), v = RadicalInverse(uint32_t(i));
        const double r = std::sqrt(u), phi = 2 * kPi * v;
        const V3 l = t * (r * std::cos(phi)) + b * (r * std::sin(phi)) + n * std::sqrt(1 - u);
        sum = sum + Radiance(room, l);
    }
    return sum * (1.0 / samples);
}

template <typename Texel>
CubeLevel MakeCube(int size, Texel texel) {
    CubeLevel level{size, std::vector<float>(size_t(EnvironmentLevels::kFaceCount) * size * size * 3)};
    for (int face = 0; face < EnvironmentLevels::kFaceCount; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint32_t index = uint32_t((face * size + y) * size + x);
                const V3 c = texel(face, (x + 0.5) / size, (y + 0.5) / size, index, 0.5 / size);
                float* out = &level.rgb[size_t(index) * 3];
                out[0] = float(c.x), out[1] = float(c.y), out[2] = float(c.z);
            }
    return level;
}

}  // namespace

std::string WriteEnvironment(const std::string& path, int faceSize) {
    const Room room;
    EnvironmentLevels levels;
    std::vector<CubeLevel>& specular = levels.specular;
    for (int k = 0; k < EnvironmentLevels::kSpecularLevels; ++k) {
        const double roughness = double(k) / (EnvironmentLevels::kSpecularLevels - 1);
        const int samples = 256 << std::min(k, 4);
        specular.push_back(
            MakeCube(faceSize >> k, [&](int face, double s, double t, uint32_t index, double half) {
                if (k > 0) return Prefiltered(room, FaceDirection(face, s, t), roughness, samples, index);
                // The sharpest level: the mean of four rays through the texel.
                V3 sum{0, 0, 0};
                for (int j = 0; j < 4; ++j)
                    sum = sum + Radiance(room, FaceDirection(face, s + (j & 1 ? half : -half) * 0.5,
                                                             t + (j & 2 ? half : -half) * 0.5));
                return sum * 0.25;
            }));
    }
    levels.irradiance = MakeCube(faceSize / 16, [&](int face, double s, double t, uint32_t index, double) {
        return Irradiance(room, FaceDirection(face, s, t), 4096, index);
    });
    std::vector<uint8_t> png;
    if (!EncodePng(EnvironmentToImage(levels), &png)) return path + ": cannot encode the picture";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return path + ": cannot open for writing";
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return file ? "" : path + ": write failed";
}

}  // namespace ardeno::studio
