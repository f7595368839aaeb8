// A device's attitude from the orientation angles a browser reports (alpha about the vertical,
// beta about the device's x axis, gamma about its y axis, in degrees) and the angle the screen is
// turned by (0 portrait, 90 landscape with the device turned counter-clockwise, ...). The result
// is the rotation from the screen's frame (x to its right, y up along it, z out of it) to the
// earth's (x east, y north, z up), with its components as the gyroscope's attitude reads them
// (`gyro X Y Z W`): a phone held upright in portrait, facing north, is (0.7071, 0, 0, 0.7071).
#pragma once

#include "platform/maths.h"

namespace ardeno {

Quaternion AttitudeFromDeviceOrientation(float alpha, float beta, float gamma, float screenAngle);

}  // namespace ardeno
