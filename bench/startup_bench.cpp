// Start-up of the app, from process start to its first frame shown: in a window when a display
// is available (DISPLAY set; e.g. under xvfb-run), and headless with the first frame rendered
// offscreen to a PNG. The peer is the same process start with one frame and no rendering at all,
// so the ratio is what the renderer (context, shaders, font, uploads) adds. The median of the
// repetitions is the figure (goal: under 300 ms with software rendering).
#include <benchmark/benchmark.h>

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

void RunApp(benchmark::State& state, const std::string& arguments) {
    const std::string command = Executable() + " --prefs :memory: " + arguments + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
}

void BM_StartupNoRendering(benchmark::State& state) {
    RunApp(state, "--headless --script " + Script("none", "frames 1\n"));
}

void BM_StartupHeadlessFirstFrame(benchmark::State& state) {
    const fs::path shot = fs::temp_directory_path() / "ardeno-startup.png";
    RunApp(state, "--headless --script " + Script("shot", "frames 1\nscreenshot " + shot.string() + "\n"));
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
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupHeadlessFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupWindowFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
