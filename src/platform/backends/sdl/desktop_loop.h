// The desktop's real-time frame loop: events, input fed to the engine, one frame with the time
// that really passed (at most kMaxStep after a stall), sound, drawing and presentation (also of
// the scene being left, before a scene load blocks), until the app asks to quit or the window is
// closed. A minimised or hidden window pauses the loop; on return the paused time is not counted.
#pragma once

#include <functional>

#include "platform/backends/sdl/audio_mixer.h"
#include "platform/backends/sdl/desktop_window.h"
#include "platform/backends/sdl/gyro.h"
#include "platform/runtime.h"

namespace ardeno::sdl {

inline constexpr float kMaxStep = 0.1f;

// The step of a frame after `elapsed` real seconds.
float ClampedStep(double elapsedSeconds);

// Feeds one frame's input from the window's mapping into the engine.
void FeedInput(DesktopInput& input);

struct DesktopServices {
    AudioMixer* mixer = nullptr;
    Gyroscope* gyroscope = nullptr;
    std::function<void()> onScreenshotKey;  // F12
};

void RunDesktopLoop(Runtime& runtime, DesktopWindow& window, const DesktopServices& services);

}  // namespace ardeno::sdl
