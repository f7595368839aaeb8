// ardeno-catalogue: reads the command line, opens the preferences store, starts the runtime on
// the content folder and runs it in a window, or headless (a script, or the built-in tour) with
// --headless or when there is no display to open a window on.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "main/camera_setup.h"
#include "main/command_line.h"
#include "main/content_check.h"
#include "main/content_root.h"
#include "main/frontends.h"
#include "main/preferences_setup.h"
#include "main/screenshots.h"
#include "platform/application.h"
#include "platform/ar_tracking.h"
#include "platform/automation_driver.h"
#include "platform/backends/sdl/desktop_window.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace ardeno {
namespace {

constexpr int kExitBadInput = 2;

// The script's text. A folder, or a file that fails mid-read, is refused with a reason; the stream
// reads below keep the library's read errors as a bad state instead of letting them escape.
std::optional<std::string> ReadScript(const std::string& source, std::string* error) {
    std::error_code ec;
    if (source != "-" && std::filesystem::is_directory(source, ec)) {
        *error = "the script " + source + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream file;
    if (source != "-") file.open(source, std::ios::binary);
    std::istream& in = source == "-" ? std::cin : file;
    std::string text;
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<size_t>(in.gcount()));
    if ((source != "-" && !file.is_open()) || in.bad()) {
        *error = "cannot read the script " + source;
        return std::nullopt;
    }
    return text;
}

std::string PreferencesPath(const Options& options) {
    return options.prefs.value_or(DefaultPreferencesPath());
}

// A store path that names something other than a regular file is refused like a bad command line.
bool RefusePreferencesPath(const Options& options) {
    const std::string path = PreferencesPath(options);
    if (path == ":memory:") return false;
    const std::optional<std::string> problem = PreferencesPathProblem(path);
    if (!problem) return false;
    std::fprintf(stderr, "ardeno-catalogue: refusing the preferences store: %s\n%s", problem->c_str(),
                 options.prefs ? UsageText().c_str() : "");
    return true;
}

void InstallPreferences(const Options& options) {
    const std::string path = PreferencesPath(options);
    if (path == ":memory:") {
        Preferences::Install(CreateMemoryPreferences());
        return;
    }
    InstallFilePreferences(path);
}

int Run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<Options> parsed = ParseCommandLine(args, &error);
    if (!parsed) {
        std::fprintf(stderr, "ardeno-catalogue: %s\n%s", error.c_str(), UsageText().c_str());
        return kExitBadInput;
    }
    Options options = *parsed;
    // The terminal shows warnings and errors; information lines go to the trace (and here only
    // when asked for).
    Log::SetEchoInfo(options.verbose);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("ardeno-catalogue %s\n", Application::Version().c_str());
        return 0;
    }
    const auto contentRoot = FindContentRoot(options.content, &error);
    if (!contentRoot) {
        std::fprintf(stderr, "ardeno-catalogue: %s\n", error.c_str());
        return kExitBadInput;
    }

    // Drops the tracker and releases its camera after the runtime's objects are gone, before the
    // process's exit handlers run.
    struct TrackerRelease {
        ~TrackerRelease() { ArTracking::Reset(); }
    } trackerRelease;
    // The content is checked on a worker while the window opens and the run is set up (headless,
    // once the script tells whether the run draws); its faults are reported before the first scene
    // loads. The font faces come first: a renderer waits for them, so a bad font file is a content
    // error in the window as headless.
    Runtime runtime;
    ContentCheck check;
    if (!options.headless) check.Begin(runtime, *contentRoot, true);
    std::vector<ContentError> errors;
    const auto refuseContent = [&] {
        for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
        return kExitBadInput;
    };

    // A window unless asked for none; without a display the run goes headless.
    RegisterScreenshotCommand();
    bool headless = options.headless;
    std::unique_ptr<sdl::DesktopWindow> window;
    if (!headless) {
        window = OpenDesktopWindow(
            options, [&] { return check.FontsLoaded(); }, &error);
        if (!window && !check.FontsLoaded()) {
            check.Finish(&errors);
            return refuseContent();
        }
        if (!window) {
            std::fprintf(stderr, "ardeno-catalogue: %s; running headless\n", error.c_str());
            headless = true;
        }
    }

    // The script is checked whole before anything runs.
    std::vector<ScriptCommand> commands;
    const bool tour = headless && !options.script;
    const std::string scriptSource =
        options.script.value_or((*contentRoot / "automation/Tour.ardeno").string());
    if (options.script || headless) {
        auto text = ReadScript(scriptSource, &error);
        if (!text) {
            std::fprintf(stderr, "ardeno-catalogue: %s\n", error.c_str());
            return kExitBadInput;
        }
        ScriptError scriptError;
        auto parsedScript = ParseScript(*text, AutomationDriver::ExtraValidators(), &scriptError);
        if (!parsedScript) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptSource.c_str(), scriptError.line,
                         scriptError.message.c_str());
            return kExitBadInput;
        }
        commands = std::move(*parsedScript);
    }
    const bool drawsHeadless = headless && (tour || TakesScreenshots(commands));
    if (!check.Begun()) check.Begin(runtime, *contentRoot, drawsHeadless);

    // The tour scans the demo video and keeps its values in memory, so the user's first start
    // (the information panel, the unlocks) stays for the first real run.
    bool demoCamera = false;
    if (tour) {
        if (!options.prefs) options.prefs = ":memory:";
        const std::filesystem::path video = *contentRoot / "video/demo.avi";
        std::error_code ec;
        demoCamera = !options.camera && std::filesystem::exists(video, ec);
        if (demoCamera) options.camera = video.string();
    }
    if (RefusePreferencesPath(options)) return kExitBadInput;
    if (!InstallArTracker(options, headless, *contentRoot, &error)) {
        if (!demoCamera) {
            std::fprintf(stderr, "ardeno-catalogue: %s\n%s", error.c_str(), UsageText().c_str());
            return kExitBadInput;
        }
        std::fprintf(stderr, "ardeno-catalogue: %s; the tour goes on without the demo video\n",
                     error.c_str());
        options.camera.reset();
        InstallArTracker(options, headless, *contentRoot, &error);
    }
    if (headless) Screen::SetSize(options.width, options.height);

    std::FILE* traceOut = nullptr;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    if (options.trace) {
        if (*options.trace == "-") {
            traceOut = stdout;
        } else {
            traceFile.reset(std::fopen(options.trace->c_str(), "w"));
            if (!traceFile) {
                std::fprintf(stderr, "ardeno-catalogue: cannot write the trace %s\n", options.trace->c_str());
                return kExitBadInput;
            }
            traceOut = traceFile.get();
        }
    }

    // The trace starts before the store opens, so that what opening it says reaches the trace too.
    TraceRecorder trace(runtime, traceOut);
    InstallPreferences(options);
    // Closes the store (committing what waits, if it can) while the log and the trace still listen.
    struct PreferencesRelease {
        ~PreferencesRelease() { Preferences::Install(nullptr); }
    } preferencesRelease;
    // A headless run that takes screenshots makes its offscreen renderer while the content is checked.
    OffscreenStart offscreen;
    if (drawsHeadless && check.FontsLoaded()) offscreen.Begin();
    if (options.fullUnlock) runtime.SetStartHook(SetFullUnlockInConfiguration);
    if (!check.Finish(&errors) || !runtime.LoadFirstScene(&errors)) return refuseContent();
    if (window) {
        const int status =
            RunInWindow(runtime, *window, trace, options, options.script ? &commands : nullptr);
        CloseDesktopWindow(std::move(window));
        return status;
    }
    const std::filesystem::path tourFolder =
        tour ? DefaultScreenshotFolder() / "tour" : std::filesystem::path();
    if (tour) std::printf("The headless tour writes its screenshots to %s\n", tourFolder.string().c_str());
    return RunHeadless(runtime, trace, options, commands, tourFolder, offscreen);
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    // Line-buffered, so that standard output's lines and standard error's come in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    return ardeno::Run(args);
}
