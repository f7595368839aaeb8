// Maths values of the engine: the operations that need more than a line.
#include "platform/maths.h"

#include <algorithm>

namespace ardeno {

// Implements the scalar, vector, quaternion, matrix and colour operations that the engine's
// transforms and blends are built from. Angles are degrees at the interface and radians inside.
// The plain Lerp functions clamp t to 0..1, while the unclamped ones extrapolate. Products apply
// the right-hand operand first, and matrices act on column vectors with the translation in the
// last column. Degenerate input mostly gets a fixed fallback, such as a zero vector or the
// identity rotation, and several functions test for the fallback of the one they call.
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Steps by at most maxDelta without overshooting: from 2 towards 5, a step of 1 gives 3 and a step
// of 4 gives 5. A negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps an angle into [0, 360): 725 becomes 5 and -90 becomes 270. Infinity and NaN become 0,
// since fmod would turn either into NaN.
float Repeat360(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Vectors no longer than 1e-5 become exactly zero. AngleAxis and LookRotation rely on this when
// they compare the squared length with 0.
Vector3 Vector3::Normalized() const {
    const float len = Length();
    return len > 1e-5f ? *this / len : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.Length();
    // The zero test still matters when maxDistanceDelta is negative, because the division below
    // would otherwise be by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

// Order matters: rotating a vector by a * b rotates it by b first and then by a.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit quaternion, as nothing here divides by the length. A turn of 90° about y, (0,
// 0.707, 0, 0.707), takes (0, 0, 1) to (1, 0, 0).
Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u × v) + 2u × (u × v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// The axis may have any length above the Normalized threshold; a shorter one gives the identity.
// Half the angle is stored because rotating a vector applies the quaternion twice, so 90° about y
// is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return Identity();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Rotates about z first, then x, then y, all about the fixed axes. EulerAngles undoes exactly this
// order, so the two must change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * kDeg2Rad * 0.5f, hy = y * kDeg2Rad * 0.5f, hz = z * kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Rotation matrix entries of M = Ry·Rx·Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float ex, ey, ez;
    // Near the poles both atan2 calls would get arguments close to zero and return noise. The
    // limit catches x within about 0.26° of ±90°, and x is then reported as exactly ±90°.
    if (std::fabs(m12) < 0.99999f) {
        ex = std::asin(-m12);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Gimbal lock: x is ±90°, z folds into y; report z = 0.
        ex = m12 < 0.0f ? kPi / 2.0f : -kPi / 2.0f;
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // With z taken as 0, m20 is -sin y and m00 is cos y, which still determine y when cos x
        // vanishes.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    // Results lie in [0, 360), so a pitch of -30° is reported as 330°.
    return {Repeat360(ex * kRad2Deg), Repeat360(ey * kRad2Deg), Repeat360(ez * kRad2Deg)};
}

// Zero, NaN and infinite lengths give the identity, so callers get a usable rotation from such
// input.
Quaternion Quaternion::Normalized() const {
    const float len = Length();
    if (len < 1e-12f || !std::isfinite(len)) return Identity();
    return {x / len, y / len, z / len, w / len};
}

// Builds a rotation that takes +z to forward and keeps +y as close to up as it can. The vector up
// need not be perpendicular to forward, because the real up axis is recomputed from forward and
// right.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrLength() == 0.0f) {
        // `up` parallel to `forward`: pick any perpendicular right vector.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
    // the branches pick the largest of x, y and z, which keeps s away from zero. Looking along -z
    // with y up gives a trace of -1 and m11 = 1, so the y branch runs with s = 4 and yields (0, 1,
    // 0, 0).
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter way round.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                       a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t};
    return r.Normalized();
}

// Turns at a constant rate, unlike Lerp, and expects unit inputs because acos needs the dot
// product to be a cosine.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sin(theta) approaches zero and the divisions below lose
    // precision; at this distance Lerp gives practically the same result.
    if (cosTheta > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(cosTheta);
    // The weights need not add up to 1: for rotations 90° apart theta is 45°, and at t = 0.5 both
    // weights are about 0.541.
    const float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as equal, so the result lies in 0..180. The cap at 1
    // stops rounding from pushing acos into NaN.
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

// Scales first, then rotates, then translates: each column is a scaled axis after rotation. With
// scale 2, no rotation and p = (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    const Vector3 cx = q * Vector3{s.x, 0, 0};
    const Vector3 cy = q * Vector3{0, s.y, 0};
    const Vector3 cz = q * Vector3{0, 0, s.z};
    Matrix4x4 r;
    r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z, r.m[3] = 0;
    r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z, r.m[7] = 0;
    r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z, r.m[11] = 0;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
    return r;
}

// The field of view is the vertical one in degrees, as only x is divided by aspect. n and f must
// differ and aspect must not be 0. With n = 1 and f = 3 the depth terms are 2 and -3, so z = 1
// gives -1 and z = 3 gives (6 - 3) / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fov * kDeg2Rad * 0.5f);
    Matrix4x4 r;
    for (float& v : r.m) v = 0.0f;
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    // The view looks along +z: w = z, and z in [n, f] maps to [-1, 1].
    r.At(2, 2) = (f + n) / (f - n);
    r.At(2, 3) = -2.0f * f * n / (f - n);
    r.At(3, 2) = 1.0f;
    return r;
}

// Maps each range linearly to [-1, 1]: with l = 0 and r = 800, x = 0 gives -1 and x = 800 gives 1.
// The bounds of each pair must differ. Entries not set here keep the values of a
// default-constructed matrix.
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.At(0, 0) = 2.0f / (r - l);
    o.At(1, 1) = 2.0f / (t - b);
    o.At(2, 2) = 2.0f / (f - n);
    o.At(0, 3) = -(r + l) / (r - l);
    o.At(1, 3) = -(t + b) / (t - b);
    o.At(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion of the general 4x4 inverse.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A determinant this small counts as singular, and the default-constructed matrix is returned.
    // The test is absolute, so a uniform scale of 1e-7, with a determinant of 1e-21, is caught as
    // well.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Includes the translation and divides by w, which a Perspective matrix sets to the view depth.
// When w is 0 the undivided coordinates are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// For directions and offsets: the translation column is left out and there is no division by w,
// but scale still applies.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Color Color::Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Color32 Color32::FromColor(Color c) {
    // Clamping comes first so that the rounded value fits in a byte: 0.5 gives 127.5 and rounds to
    // 128, and 2.0 gives 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace ardeno
