// The browser's orientation angles as the gyroscope's attitude: the poses a person holds a phone
// in, in portrait and in landscape, against quaternions worked out by hand.
#include "platform/device_orientation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ardeno {
namespace {

TEST(DeviceOrientation, PosesGiveTheirAttitudes) {
    struct Case {
        const char* name;
        float alpha, beta, gamma, screenAngle;
        Quaternion attitude;
    } cases[] = {
        {"flat on a table, screen up", 0, 0, 0, 0, {0, 0, 0, 1}},
        {"upright in portrait, facing north", 0, 90, 0, 0, {0.7071068f, 0, 0, 0.7071068f}},
        // Turned left by 45 degrees about the vertical after standing up: Z(45)·X(90).
        {"upright in portrait, turned left", 45, 90, 0, 0, {0.6532815f, 0.2705981f, 0.2705981f, 0.6532815f}},
        {"upright in portrait, facing east", -90, 90, 0, 0, {0.5f, -0.5f, -0.5f, 0.5f}},
        // Turned counter-clockwise onto its side and stood up facing east: the screen's frame is
        // the one of a portrait phone facing east, whatever the device's own axes do.
        {"upright in landscape, facing east", 0, 0, -90, 90, {0.5f, -0.5f, -0.5f, 0.5f}},
        {"upright in the other landscape, facing east", 180, 0, 90, 270, {0.5f, -0.5f, -0.5f, 0.5f}},
        {"upright upside down, facing north", 180, -90, 0, 180, {0.7071068f, 0, 0, 0.7071068f}},
        {"a full turn of alpha is none", 360, 90, 0, 0, {0.7071068f, 0, 0, 0.7071068f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = AttitudeFromDeviceOrientation(c.alpha, c.beta, c.gamma, c.screenAngle);
        // q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, c.attitude)), 1.0f, 1e-5f)
            << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace ardeno
