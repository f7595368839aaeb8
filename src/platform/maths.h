// Maths values of the engine: 2- and 3-vectors, quaternions, 4x4 matrices, float and byte colours.
// Conventions: angles in degrees; left-handed, y-up frame; the rotation of Euler angles (x, y, z)
// is Ry(y)·Rx(x)·Rz(z) (z applied first); Euler angles read back lie in [0, 360).
// Plain aggregates with value semantics; no allocation, no exceptions.
#pragma once

#include <cmath>
#include <cstdint>

namespace ardeno {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }

    float Length() const { return std::sqrt(x * x + y * y); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vector3&) const = default;
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves `current` towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Ry(y)·Rx(x)·Rz(z), angles in degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation whose +z axis points along `forward` and whose +y axis is as close to `up` as
    // possible; identity when `forward` is zero.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Normalised linear blend along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles of this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    float Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
};

// Hamilton product: (a * b) rotates by b first, then by a.
Quaternion operator*(Quaternion a, Quaternion b);
// Rotation of a vector.
Vector3 operator*(Quaternion q, Vector3 v);

// Column-major 4x4 matrix (m[column * 4 + row]), for the renderer's transforms and projections.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Left-handed perspective projection to OpenGL clip space (z in [-w, w]).
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);
    Matrix4x4 Inverse() const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyVector(Vector3 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

// A colour of four floats, nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
};

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
    // Each byte divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Each channel clamped to [0, 1], times 255, rounded.
    static Color32 FromColor(Color c);
};

float Clamp01(float v);
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
// An angle in degrees brought into [0, 360).
float Repeat360(float degrees);

}  // namespace ardeno
