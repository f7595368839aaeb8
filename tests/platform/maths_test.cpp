// Maths conventions checked against values worked out by hand from rotation matrices.
#include "platform/maths.h"

#include <gtest/gtest.h>

namespace ardeno {
namespace {

// Pins down the handedness, rotation order and angle ranges of the maths types. Quaternion results
// are compared with RotateByMatrices, a separate calculation, so a sign or order mistake in the
// quaternion code cannot cancel itself out. ExpectNear compares component by component with an
// absolute tolerance, which suits the small vectors used here.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Ry(y)·Rx(x)·Rz(z) written out as matrices, independently of the quaternion code.
Vector3 RotateByMatrices(Vector3 e, Vector3 v) {
    const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
    const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
    const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
    // The order is fixed: roll about z first, then pitch about x, then yaw about y. For e = (90,
    // 0, 0) and v = (0, 0, 1), roll changes nothing, pitch gives (0, -1, 0) and yaw keeps it.
    const Vector3 rz{cz * v.x - sz * v.y, sz * v.x + cz * v.y, v.z};
    const Vector3 rx{rz.x, cx * rz.y - sx * rz.z, sx * rz.y + cx * rz.z};
    return {cy * rx.x + sy * rx.z, rx.y, -sy * rx.x + cy * rx.z};
}

TEST(Maths, EulerRotationMatchesMatrixProduct) {
    const Vector3 angles[] = {{90, 0, 0},   {0, 90, 0},     {0, 0, 90},
                              {30, 45, 60}, {-20, 200, 10}, {89, 10, 170}};
    const Vector3 vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 5}};
    for (Vector3 e : angles)
        for (Vector3 v : vectors) ExpectNear(Quaternion::Euler(e) * v, RotateByMatrices(e, v));
    // Left-handed, y-up: pitching +90 about x turns forward to down; yaw +90 turns it to the right.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
}

TEST(Maths, EulerAnglesReadBackInRange) {
    struct Case {
        // Angles come back in [0, 360), so -10 reads as 350 and 370 as 10. At pitch 90, yaw and
        // roll turn about the same line: (90, 40, 10) is the same rotation as (90, 30, 0), and the
        // reader must choose the form with zero roll.
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 370, 0}, {350, 10, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 270}, {45, 180, 270}}, {{0, 0, 0}, {0, 0, 0}},        {{90, 30, 0}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        ExpectNear(e, c.out, 2e-2f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(Maths, ProductLookRotationAndMoveTowards) {
    const Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    // The right-hand factor acts first. Forward pitched by b points down and yaw leaves it there;
    // in the opposite order it would end up pointing right.
    ExpectNear((a * b) * Vector3::Forward(), a * (b * Vector3::Forward()));
    const Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vector3::Forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(look * Vector3::Up(), {0, 1, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // Only 1 unit is left and the step is 3, so the move stops at the target instead of
    // overshooting.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_NEAR(Quaternion::Euler(0, 0, 90).Length(), 1.0f, 1e-6f);
    // Bytes are scaled by 255, so 51 becomes 0.2.
    EXPECT_EQ((Color32{255, 0, 51, 255}.ToColor()), (Color{1.0f, 0.0f, 0.2f, 1.0f}));
}

}  // namespace
}  // namespace ardeno
