// The browser's orientation angles as an attitude: intrinsic rotations Z(alpha), X'(beta),
// Y''(gamma) turn the device's frame into the earth's; the screen's frame is the device's turned
// back about z by the screen's angle.
#include "platform/device_orientation.h"

#include <cmath>

namespace ardeno {

namespace {

// The rotation by `degrees` about one of the frame's axes, right-handed (counter-clockwise seen
// from the axis's tip), as the browser's angles are.
Quaternion About(Vector3 axis, float degrees) {
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace

Quaternion AttitudeFromDeviceOrientation(float alpha, float beta, float gamma, float screenAngle) {
    const Quaternion device = About({0, 0, 1}, alpha) * About({1, 0, 0}, beta) * About({0, 1, 0}, gamma);
    return (device * About({0, 0, 1}, -screenAngle)).Normalized();
}

}  // namespace ardeno
