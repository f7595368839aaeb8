// The real-time loop of the desktop window.
#include "platform/backends/sdl/desktop_loop.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/input.h"

namespace ardeno::sdl {

// Drives the engine from the window in real time. Each pass polls events, measures the time since
// the last pass, feeds touches, escape and gyroscope, and then runs a frame. Sound and drawing are
// not called from the loop itself but through the steps handed to the runtime.
float ClampedStep(double elapsedSeconds) {
    return static_cast<float>(std::clamp(elapsedSeconds, 0.0, static_cast<double>(kMaxStep)));
}

void FeedInput(DesktopInput& input) {
    InputFeed::SetTouches(input.NextFrameTouches());
    if (input.TakeEscape()) InputFeed::PressEscape();
}

void RunDesktopLoop(Runtime& runtime, DesktopWindow& window, const DesktopServices& services) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    const auto present = [&] {
        if (services.mixer) services.mixer->Sync(runtime.GetWorld());
        window.Present(runtime.GetWorld());
    };
    runtime.SetRenderStep(present);
    runtime.SetLeavingStep(present);
    while (!runtime.QuitRequested()) {
        window.PollEvents();
        if (window.Input().QuitRequested()) {
            Application::Quit();
            break;
        }
        if (!window.Visible()) {
            window.WaitEvents(100);
            // Without this the first frame after a pause would get the whole pause, cut to
            // kMaxStep, as its step.
            last = SDL_GetPerformanceCounter();  // the paused time does not count
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float step = ClampedStep(static_cast<double>(now - last) / frequency);
        last = now;
        FeedInput(window.Input());
        if (services.gyroscope) services.gyroscope->Feed(step);
        runtime.RunFrame(step);
        if (window.Input().TakeScreenshotRequest() && services.onScreenshotKey) services.onScreenshotKey();
    }
    // The steps refer to this function's local variables and parameters, so the runtime must let
    // go of them before it returns.
    runtime.SetRenderStep(nullptr);
    runtime.SetLeavingStep(nullptr);
}

}  // namespace ardeno::sdl
