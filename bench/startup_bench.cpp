// Start-up of the app as whole processes, from the start to the exit after the first frame: in a
// window when a display is available (DISPLAY set; e.g. under xvfb-run), and headless with the
// first frame rendered offscreen to a PNG; and without rendering at all. The peers, timed the same
// way in the same run, are a minimal SDL program (bench/peers/sdl_first_frame.cpp) showing one
// frame in a window and on SDL's offscreen driver. Each command runs once untimed first, so the
// shader caches are warm; the median of the repetitions is the figure, min and max its spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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

// One run: from the process start to its exit; true when it exited with status 0 having printed
// a line ending in `last` (empty: anything).
bool TimeToExit(const std::string& command, const std::string& last, double* seconds) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    bool seen = last.empty();
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        seen = seen || (text.size() >= last.size() &&
                        text.compare(text.size() - last.size(), last.size(), last) == 0);
    }
    const bool exited = pclose(out) == 0;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return exited && seen;
}

void RunProcess(benchmark::State& state, const std::string& command, const std::string& last) {
    // The first repetition of each command starts with one untimed run that warms the caches.
    static std::set<std::string> warmed;
    double seconds = 0;
    if (warmed.insert(command).second) TimeToExit(command, last, &seconds);
    for (auto _ : state) {
        if (!TimeToExit(command, last, &seconds)) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void RunApp(benchmark::State& state, const std::string& arguments) {
    RunProcess(state, Executable() + " --prefs :memory: --trace - " + arguments + " 2>/dev/null", "quit\n");
}

// The minimal SDL program sits beside this benchmark.
void RunPeer(benchmark::State& state, const char* videoDriver) {
    const std::string peer = (fs::canonical("/proc/self/exe").parent_path() / "sdl_first_frame").string();
    RunProcess(state,
               std::string(videoDriver ? "SDL_VIDEODRIVER=" : "") + (videoDriver ? videoDriver : "") + " " +
                   peer + " 2>/dev/null",
               "");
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

void BM_SdlPeerWindowFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    RunPeer(state, nullptr);
}

void BM_SdlPeerOffscreenFirstFrame(benchmark::State& state) {
    RunPeer(state, "offscreen");
}

double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double Most(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

#define ARDENO_STARTUP_BENCHMARK(name)    \
    BENCHMARK(name)                       \
        ->Unit(benchmark::kMillisecond)   \
        ->UseManualTime()                 \
        ->Iterations(1)                   \
        ->Repetitions(15)                 \
        ->ComputeStatistics("min", Least) \
        ->ComputeStatistics("max", Most)  \
        ->ReportAggregatesOnly(true)
ARDENO_STARTUP_BENCHMARK(BM_StartupNoRendering);
ARDENO_STARTUP_BENCHMARK(BM_StartupHeadlessFirstFrame);
ARDENO_STARTUP_BENCHMARK(BM_SdlPeerOffscreenFirstFrame);
ARDENO_STARTUP_BENCHMARK(BM_StartupWindowFirstFrame);
ARDENO_STARTUP_BENCHMARK(BM_SdlPeerWindowFirstFrame);

}  // namespace

BENCHMARK_MAIN();
