// ardeno-catalogue in the browser. The page (index.html) turns its address's query into a command
// line (--script PATH after fetching the script into the file system, --prefs :memory:,
// --full-unlock, --hold-screenshots); this reads it as the desktop does, opens the preferences
// (kept by the browser unless throw-away), installs the browser's camera tracker (which asks for
// the camera when the AR scan opens), starts the runtime on the content packaged with the page
// (the rest arrives before the first scene load that may need it), and runs the app on the page's
// canvas (with the page's sound, the screen kept awake while scanning) in real time, or the script
// with the fixed step. The trace always goes to standard output, which the browser's console shows
// line by line; a script's end prints "script: exit N" with the desktop's status.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "main/camera_setup.h"
#include "main/command_line.h"
#include "main/preferences_setup.h"
#include "platform/ar_tracking.h"
#include "platform/automation_driver.h"
#include "platform/backends/web/web_audio.h"
#include "platform/backends/web/web_canvas.h"
#include "platform/backends/web/web_frame_loop.h"
#include "platform/backends/web/web_input.h"
#include "platform/backends/web/web_late_content.h"
#include "platform/backends/web/web_orientation.h"
#include "platform/backends/web/web_storage.h"
#include "platform/backends/web/web_wake_lock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/runtime.h"

namespace ardeno {
namespace {

constexpr int kExitBadInput = 2;
constexpr const char* kContentRoot = "/content";
constexpr const char* kHoldScreenshots = "--hold-screenshots";
constexpr const char* kStoredFolder = "/stored";

// The end of a run, for the page's console and for test drivers, once its preferences are stored.
int Finish(int status) {
    web::WaitForStoredFlushes();
    std::printf("script: exit %d\n", status);
    std::fflush(stdout);
    return status;
}

// "screenshot PATH" names the frame for whoever watches the console; with holding, the frame loop
// waits on this frame until the page's ardenoResume() is called.
void RegisterWebScreenshotCommand(bool hold) {
    AutomationDriver::RegisterCommand(
        "screenshot",
        [](const std::vector<std::string>& w) -> std::optional<std::string> {
            if (w.size() != 2 || w[1].empty()) return "usage: screenshot PATH";
            return std::nullopt;
        },
        [hold](const std::vector<std::string>& w, AutomationDriver::Context&) -> std::optional<std::string> {
            std::printf("screenshot: %s\n", w[1].c_str());
            std::fflush(stdout);
            if (hold) web::WaitForResume();
            return std::nullopt;
        });
}

std::optional<std::vector<ScriptCommand>> ReadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ardeno-catalogue: cannot read the script %s\n", path.c_str());
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScriptError error;
    auto commands = ParseScript(text, AutomationDriver::ExtraValidators(), &error);
    if (!commands) std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
    return commands;
}

// A fault in the content that arrived late ends the run as a fault found at start-up does.
bool ReportLateContentFaults(const Runtime& runtime) {
    for (const ContentError& e : runtime.LateContentErrors()) std::fprintf(stderr, "%s\n", e.Text().c_str());
    return !runtime.LateContentErrors().empty();
}

// The preferences: a SQLite file in the folder the browser keeps (so progress survives a reload and
// a closed tab), or a throw-away store; when the browser keeps nothing, this run's values stay in
// memory and the run says so on screen, as on the desktop when the file cannot be opened.
void InstallPreferences(const Options& options) {
    if (options.prefs == ":memory:") {
        Preferences::Install(CreateMemoryPreferences());
        return;
    }
    const std::string path = options.prefs.value_or(std::string(kStoredFolder) + "/preferences.sqlite3");
    std::string error;
    if (!options.prefs && !web::OpenStoredFolder(kStoredFolder, &error)) {
        Log::Error("the browser keeps no preferences for this page (" + error +
                   "); this run keeps its values in memory");
        auto store = CreateMemoryPreferences();
        store->MarkUnkept();
        Preferences::Install(std::move(store));
        return;
    }
    InstallFilePreferences(path);
}

int Run(std::vector<std::string> args) {
    const bool hold = std::erase(args, std::string(kHoldScreenshots)) > 0;
    std::string error;
    std::optional<Options> parsed = ParseCommandLine(args, &error);
    if (!parsed) {
        std::fprintf(stderr, "ardeno-catalogue: %s\n%s", error.c_str(), UsageText().c_str());
        return Finish(kExitBadInput);
    }
    const Options& options = *parsed;
    RegisterWebScreenshotCommand(hold);
    std::vector<ScriptCommand> commands;
    if (options.script) {
        auto script = ReadScript(*options.script);
        if (!script) return Finish(kExitBadInput);
        commands = std::move(*script);
    }

    InstallPreferences(options);
    // The browser's camera tracker asks for the camera only when the AR scan opens.
    if (!InstallArTracker(options, false, kContentRoot, &error)) {
        std::fprintf(stderr, "ardeno-catalogue: %s\n", error.c_str());
        return Finish(kExitBadInput);
    }

    // The renderer bakes its font from the content folder as the canvas opens.
    Resources::SetContentRoot(kContentRoot);
    std::unique_ptr<web::WebCanvas> canvas = web::WebCanvas::Open("#canvas", &error);
    if (!canvas) {
        std::fprintf(stderr, "ardeno-catalogue: %s\n", error.c_str());
        return Finish(1);
    }
    web::WebInput input(*canvas);
    std::unique_ptr<web::WebAudio> audio = web::WebAudio::Open(&error);
    if (!audio) Log::Info("the app runs without sound (" + error + ")");
    web::ScreenWakeLock wakeLock;

    Runtime runtime;
    // After the runtime, which starts from a blank input state: the first orientation is kept.
    web::WebOrientation orientation;
    TraceRecorder trace(runtime, stdout);
    if (options.fullUnlock) runtime.SetStartHook(SetFullUnlockInConfiguration);
    runtime.SetLateContent(web::AwaitLateContent);
    // While a scene waits for its content, the page shows the scene being left (its loading
    // indicator) under the page's progress bar.
    runtime.SetLeavingStep([&] { canvas->Present(runtime.GetWorld()); });
    std::vector<ContentError> errors;
    if (!runtime.Start(kContentRoot, &errors)) {
        for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
        return Finish(kExitBadInput);
    }
    // After each frame: the sound follows the sources, and the screen stays awake while scanning.
    const auto eachFrame = [&] {
        if (audio) audio->Sync(runtime.GetWorld());
        wakeLock.Keep(ArTracking::TrackerRunning());
    };
    if (!options.script) {
        web::RunWebLoop(runtime, *canvas, input, eachFrame);
        return ReportLateContentFaults(runtime) ? kExitBadInput : 0;
    }
    // The script feeds the input and the fixed step; the canvas shows every frame.
    runtime.SetRenderStep([&] {
        eachFrame();
        canvas->UpdateGeometry();
        canvas->Present(runtime.GetWorld());
        web::WaitForNextFrame();
        web::WaitForDriver();
        input.FeedWhileInUse();
    });
    AutomationDriver driver(runtime, options.step, trace);
    const int status = driver.Run(commands);
    runtime.SetRenderStep(nullptr);
    return Finish(ReportLateContentFaults(runtime) ? kExitBadInput : status);
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    return ardeno::Run(std::vector<std::string>(argv + 1, argv + argc));
}
