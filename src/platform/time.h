// Frame time: the scaled and unscaled steps of the current frame, the time scale, and the clocks.
// The runtime advances it once per frame (a fixed step headless, real time in a window); every
// behaviour reads it. A negative or non-finite step is taken as 0.
#pragma once

namespace ardeno {

class Time {
public:
    static float DeltaTime();          // scaled step of this frame, seconds
    static float UnscaledDeltaTime();  // real step of this frame, seconds
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative or non-finite values are taken as 0
    static double Now();                    // scaled seconds since start
    static double UnscaledNow();
    static long FrameCount();

    // For the runtime: starts a frame with the given real step.
    static void BeginFrame(float unscaledStep);
    static void Reset();
};

}  // namespace ardeno
