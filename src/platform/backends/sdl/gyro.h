// The gyroscope of a device, through SDL's sensors: the angular rates SDL reports (radians per
// second about the device's axes) are integrated into an attitude and handed to the engine in its
// own frame. Devices without a gyroscope report "not supported".
#pragma once

#include <SDL.h>

#include "platform/maths.h"

namespace ardeno::sdl {

// SDL's sensor frame is right-handed: x to the right of the screen, y up along it, z out of the
// screen towards the viewer; rates are positive counter-clockwise about each axis. The engine's
// frame is left-handed with y up and z into the screen, i.e. the sensor frame mirrored in z
// (M = diag(1, 1, -1)). A rotation R seen through the mirror is M·R·M; for a quaternion
// (x, y, z, w) with axis a that is the rotation about -M·a by the same angle (an axis is a
// pseudo-vector and det M = -1), so the engine's quaternion is (-x, -y, z, w).
Quaternion SensorToEngine(Quaternion sensorAttitude);

// Integrates body rates into an attitude in the sensor frame, starting at identity.
class GyroIntegrator {
public:
    void AddRates(Vector3 radiansPerSecond, float seconds);
    Quaternion SensorAttitude() const { return attitude_; }
    Quaternion EngineAttitude() const { return SensorToEngine(attitude_); }

private:
    Quaternion attitude_ = Quaternion::Identity();
};

// The first gyroscope SDL offers, opened; feeds InputFeed::SetGyro once per frame.
class Gyroscope {
public:
    Gyroscope();
    ~Gyroscope();
    Gyroscope(const Gyroscope&) = delete;
    Gyroscope& operator=(const Gyroscope&) = delete;
    void Feed(float seconds);

private:
    SDL_Sensor* sensor_ = nullptr;
    GyroIntegrator integrator_;
};

}  // namespace ardeno::sdl
