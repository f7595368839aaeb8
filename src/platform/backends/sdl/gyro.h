// The gyroscope of a device, through SDL's sensors: the angular rates SDL reports (radians per
// second about the device's axes) are integrated into an attitude, levelled at the start by the
// accelerometer's gravity when the device has one. Devices without a gyroscope report "not
// supported".
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/maths.h"

namespace ardeno::sdl {

// The attitude handed to the input system is the rotation from the device's frame to the
// earth's, both right-handed, with the quaternion's components as they are in those frames:
// the device's x to the right of the screen, y up along it, z out of the screen; the earth's x,
// y level and z up. It is the attitude a script's `gyro X Y Z W` sets; whoever steers by it turns
// it into the engine's left-handed frame. SDL's sensor axes and rates are the device's: positive
// rates turn counter-clockwise seen from the axis's tip.

// A phone held upright in portrait, its screen facing the viewer: the top edge tipped up from
// lying flat, a quarter turn about the device's x axis.
inline constexpr Quaternion kUprightPortrait{0.70710678f, 0.0f, 0.0f, 0.70710678f};

// The attitude of a device at rest whose accelerometer reads `acceleration` (m/s², which at rest
// points away from the earth's centre): the least turn that brings the device's reading onto
// the earth's up, so its heading is the one a turn straight from lying flat gives. None when the
// reading is too far from one gravity to stand for it (no data yet, or the device shaken).
std::optional<Quaternion> AttitudeFromGravity(Vector3 acceleration);

// Integrates body rates into an attitude from a starting one.
class GyroIntegrator {
public:
    explicit GyroIntegrator(Quaternion start = kUprightPortrait) : attitude_(start) {}
    void Restart(Quaternion attitude) { attitude_ = attitude; }
    void AddRates(Vector3 radiansPerSecond, float seconds);
    Quaternion Attitude() const { return attitude_; }

private:
    Quaternion attitude_;
};

// The first gyroscope SDL offers, opened with the first accelerometer; feeds InputFeed::SetGyro
// once per frame. Without a usable accelerometer reading the attitude starts upright in
// portrait; the first usable reading levels it.
class Gyroscope {
public:
    Gyroscope();
    ~Gyroscope();
    Gyroscope(const Gyroscope&) = delete;
    Gyroscope& operator=(const Gyroscope&) = delete;
    void Feed(float seconds);

private:
    SDL_Sensor* sensor_ = nullptr;
    SDL_Sensor* accelerometer_ = nullptr;
    bool levelled_ = false;
    GyroIntegrator integrator_;
};

}  // namespace ardeno::sdl
