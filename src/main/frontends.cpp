// Wiring of the window, the offscreen renderer, sound and the gyroscope to the runtime.
#include "main/frontends.h"

#include <cstdio>

#include "platform/application.h"
#include "platform/backends/gl/renderer.h"
#include "platform/backends/sdl/audio_mixer.h"
#include "platform/backends/sdl/desktop_loop.h"
#include "platform/backends/sdl/desktop_window.h"
#include "platform/backends/sdl/gyro.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace ardeno {

// Runs an already loaded runtime to its end and hands back an exit status. Both run functions
// follow one pattern: they install a screenshot source that borrows their arguments by reference,
// let a loop or an AutomationDriver advance the runtime, then remove the source before returning.
// In a window, frames reach the screen through callbacks or the desktop loop; headless, a picture
// is rendered only when the source is called. The window and the offscreen renderer belong to the
// caller and must outlive the run.
std::unique_ptr<sdl::DesktopWindow> OpenDesktopWindow(const Options& options,
                                                      const std::function<bool()>& fontsLoaded,
                                                      std::string* error) {
    // The renderer bakes the font faces loaded from the content folder as the window opens.
    return sdl::DesktopWindow::Open(options.width, options.height, error, fontsLoaded);
}

void CloseDesktopWindow(std::unique_ptr<sdl::DesktopWindow> window) {
    window.reset();
}

// With commands, the status is the driver's; without them it stays 0, however the desktop loop
// ends. A null pointer, not an empty list, selects real time.
int RunInWindow(Runtime& runtime, sdl::DesktopWindow& window, TraceRecorder& trace, const Options& options,
                const std::vector<ScriptCommand>* commands) {
    SetScreenshotSource(
        [&](ImageData* out, std::string* error) { return window.Capture(runtime.GetWorld(), out, error); },
        {}, false);
    std::string error;
    std::unique_ptr<sdl::AudioMixer> mixer = sdl::AudioMixer::Open(&error);
    // Missing sound is not fatal: mixer stays null, so each later use tests it or passes the null
    // on.
    if (!mixer) Log::Info("the app runs without sound (" + error + ")");
    int status = 0;
    if (commands) {
        // The script feeds the input and the fixed step; the window shows every frame and can
        // still be closed.
        runtime.SetRenderStep([&] {
            window.PollEvents();
            if (window.Input().QuitRequested()) Application::Quit();
            if (mixer) mixer->Sync(runtime.GetWorld());
            window.Present(runtime.GetWorld());
        });
        // Unlike the render step, this one polls no events, so a request to close the window waits
        // for the next rendered frame.
        runtime.SetLeavingStep([&] {
            if (mixer) mixer->Sync(runtime.GetWorld());
            window.Present(runtime.GetWorld());
        });
        AutomationDriver driver(runtime, options.step, trace);
        status = driver.Run(*commands);
        // Both steps hold references to the local mixer, and the runtime outlives this call, so
        // they are cleared before the mixer is destroyed.
        runtime.SetRenderStep(nullptr);
        runtime.SetLeavingStep(nullptr);
    } else {
        sdl::Gyroscope gyroscope;
        sdl::DesktopServices services;
        services.mixer = mixer.get();
        services.gyroscope = &gyroscope;
        services.onScreenshotKey = [&] {
            ImageData image;
            std::string failure;
            const std::filesystem::path folder = DefaultScreenshotFolder();
            const std::filesystem::path path = NextScreenshotPath(folder);
            // Writing is tried only after a successful capture, so failure holds the reason of the
            // step that stopped.
            if (window.Capture(runtime.GetWorld(), &image, &failure) &&
                WriteScreenshot(image, path, &failure))
                Log::Info("screenshot saved in " + folder.string() + ": " + path.filename().string());
            else
                Log::Error("the screenshot was not saved: " + failure);
        };
        sdl::RunDesktopLoop(runtime, window, services);
    }
    SetScreenshotSource(nullptr, {}, false);
    return status;
}

bool TakesScreenshots(const std::vector<ScriptCommand>& commands) {
    // Only the first word counts: "screenshot a.png" matches, while a command with "screenshot" as
    // a later word does not.
    for (const ScriptCommand& command : commands)
        if (!command.words.empty() && command.words[0] == "screenshot") return true;
    return false;
}

int RunHeadless(Runtime& runtime, TraceRecorder& trace, const Options& options,
                const std::vector<ScriptCommand>& commands, const std::filesystem::path& tourFolder,
                OffscreenStart& offscreen) {
    SetScreenshotSource(
        [&](ImageData* out, std::string* error) {
            // The first call may have to create the renderer; if that fails, error already holds
            // the reason.
            gl::Renderer* renderer = offscreen.Renderer(error);
            if (!renderer) return false;
            if (renderer->RenderToImage(runtime.GetWorld(), Screen::Width(), Screen::Height(), out))
                return true;
            *error = "the frame cannot be read back";
            return false;
        },
        tourFolder, !tourFolder.empty());
    AutomationDriver driver(runtime, options.step, trace);
    const int status = driver.Run(commands);
    SetScreenshotSource(nullptr, {}, false);
    return status;
}

}  // namespace ardeno
