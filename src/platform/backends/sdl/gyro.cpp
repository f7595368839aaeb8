// Gyroscope attitude: frame conversion and integration of SDL's rates.
#include "platform/backends/sdl/gyro.h"

#include <cmath>

#include "platform/input.h"

namespace ardeno::sdl {

Quaternion SensorToEngine(Quaternion q) {
    return {-q.x, -q.y, q.z, q.w};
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
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) break;
        }
    InputFeed::SetGyro(sensor_ != nullptr, Quaternion::Identity());
}

Gyroscope::~Gyroscope() {
    if (sensor_) SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void Gyroscope::Feed(float seconds) {
    if (!sensor_) return;
    SDL_SensorUpdate();
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(sensor_, data, 3) != 0) return;
    integrator_.AddRates({data[0], data[1], data[2]}, seconds);
    InputFeed::SetGyro(true, integrator_.EngineAttitude());
}

}  // namespace ardeno::sdl
