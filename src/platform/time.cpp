// Frame time state, advanced by the runtime once per frame.
#include "platform/time.h"

#include <cmath>

namespace ardeno {

namespace {
// One shared state holds the steps and clocks; BeginFrame advances it, and a scale set in
// mid-frame changes DeltaTime() only from the next BeginFrame.
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    double now = 0.0;
    double unscaledNow = 0.0;
    long frames = 0;
};
TimeState gTime;

// NaN, infinities and negatives become 0, so no clock runs backwards.
float Sanitise(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
}  // namespace

float Time::DeltaTime() {
    return gTime.delta;
}
float Time::UnscaledDeltaTime() {
    return gTime.unscaledDelta;
}
float Time::TimeScale() {
    return gTime.scale;
}
void Time::SetTimeScale(float scale) {
    gTime.scale = Sanitise(scale);
}
double Time::Now() {
    return gTime.now;
}
double Time::UnscaledNow() {
    return gTime.unscaledNow;
}
long Time::FrameCount() {
    return gTime.frames;
}

void Time::BeginFrame(float unscaledStep) {
    gTime.unscaledDelta = Sanitise(unscaledStep);
    // A step of 0.02 at scale 0.5 gives 0.01.
    gTime.delta = gTime.unscaledDelta * gTime.scale;
    gTime.now += gTime.delta;
    gTime.unscaledNow += gTime.unscaledDelta;
    ++gTime.frames;
}

// Also puts the scale back to 1.
void Time::Reset() {
    gTime = TimeState{};
}

}  // namespace ardeno
