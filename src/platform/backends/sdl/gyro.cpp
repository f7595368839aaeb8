// Gyroscope attitude: levelling by gravity and integration of SDL's rates.
#include "platform/backends/sdl/gyro.h"

#include <cmath>

#include "platform/input.h"

namespace ardeno::sdl {

namespace {

SDL_Sensor* OpenFirst(SDL_SensorType type) {
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == type)
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) return sensor;
    return nullptr;
}

}  // namespace

std::optional<Quaternion> AttitudeFromGravity(Vector3 a) {
    const float g = a.Length();
    if (!(g > 0.5f * SDL_STANDARD_GRAVITY && g < 1.5f * SDL_STANDARD_GRAVITY)) return std::nullopt;
    const Vector3 up = a * (1.0f / g);
    // The half-way quaternion between `up` and the earth's z: (up × z, 1 + up·z), normalised.
    // Lying face down the turn is a half turn about any level axis; the device's x is taken.
    const float w = 1.0f + up.z;
    if (w < 1e-6f) return Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    return Quaternion{up.y, -up.x, 0.0f, w}.Normalized();
}

void GyroIntegrator::AddRates(Vector3 w, float seconds) {
    const float rate = w.Length();
    if (rate <= 0.0f || seconds <= 0.0f) return;
    const float half = rate * seconds * 0.5f;
    const float s = std::sin(half) / rate;
    // Body rates: the step rotation applies in the device's own frame, after the attitude so far.
    const Quaternion step{w.x * s, w.y * s, w.z * s, std::cos(half)};
    attitude_ = (attitude_ * step).Normalized();
}

Gyroscope::Gyroscope() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    sensor_ = OpenFirst(SDL_SENSOR_GYRO);
    if (sensor_) accelerometer_ = OpenFirst(SDL_SENSOR_ACCEL);
    levelled_ = accelerometer_ == nullptr;
    InputFeed::SetGyro(sensor_ != nullptr, integrator_.Attitude());
}

Gyroscope::~Gyroscope() {
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (sensor_) SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void Gyroscope::Feed(float seconds) {
    if (!sensor_) return;
    SDL_SensorUpdate();
    float data[3] = {0, 0, 0};
    if (!levelled_ && SDL_SensorGetData(accelerometer_, data, 3) == 0)
        if (const auto level = AttitudeFromGravity({data[0], data[1], data[2]})) {
            integrator_.Restart(*level);
            levelled_ = true;
        }
    if (SDL_SensorGetData(sensor_, data, 3) != 0) return;
    integrator_.AddRates({data[0], data[1], data[2]}, seconds);
    InputFeed::SetGyro(true, integrator_.Attitude());
}

}  // namespace ardeno::sdl
