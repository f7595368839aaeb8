// Start-up of the app, from process start to its first frame shown: in a window when a display
// is available (DISPLAY set; e.g. under xvfb-run), and headless with the first frame rendered
// offscreen to a PNG. The peer is the same process start with one frame and no rendering at all,
// so the ratio is what the renderer (context, shaders, font, uploads) adds. The clock stops at the
// trace line of the script's quit, which comes right after the first frame was shown (or its
// screenshot written); the process's teardown is not counted. The median of the repetitions is the
// figure (goal: under 300 ms with software rendering).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The app sits in the build folder, one level above this benchmark's own folder.
std::string Executable() {
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "ardeno-catalogue").string();
}

std::string Script(const std::string& name, const std::string& body) {
    const fs::path path = fs::temp_directory_path() / ("ardeno-startup-" + name + ".ardeno");
    std::ofstream(path) << body;
    return path.string();
}

// One run: from the process start to its trace's quit line, then the exit status.
bool TimeToQuit(const std::string& command, double* seconds) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* trace = popen(command.c_str(), "r");
    if (!trace) return false;
    bool quit = false;
    char line[512];
    while (!quit && std::fgets(line, sizeof line, trace)) {
        const std::string text = line;
        quit = text.size() >= 5 && text.compare(text.size() - 5, 5, "quit\n") == 0;
    }
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    while (std::fgets(line, sizeof line, trace)) {
    }
    return pclose(trace) == 0 && quit;
}

void RunApp(benchmark::State& state, const std::string& arguments) {
    const std::string command = Executable() + " --prefs :memory: --trace - " + arguments + " 2>/dev/null";
    for (auto _ : state) {
        double seconds = 0;
        if (!TimeToQuit(command, &seconds)) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartupNoRendering(benchmark::State& state) {
    RunApp(state, "--headless --script " + Script("none", "frames 1\nquit\n"));
}

void BM_StartupHeadlessFirstFrame(benchmark::State& state) {
    const fs::path shot = fs::temp_directory_path() / "ardeno-startup.png";
    RunApp(state,
           "--headless --script " + Script("shot", "frames 1\nscreenshot " + shot.string() + "\nquit\n"));
}

void BM_StartupWindowFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunApp(state, "--script " + Script("window", "frames 1\nquit\n"));
}

BENCHMARK(BM_StartupNoRendering)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupHeadlessFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupWindowFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
