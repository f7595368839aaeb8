// Frame cost of the renderer, offscreen on the machine's OpenGL (software rasterising without a
// GPU): the main menu, the reference scene with one car in the showroom look, and the app's own
// showroom with one car and with two (comparison), and the interior. Each reports the
// draw calls per frame and the CPU time of a frame with rendering against the same frame without
// (the engine's own step, the floor), as a ratio. The frames are drawn at 1280×720 and read back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameInstance.h"
#include "persistence/GameDataUtility.h"
#include "platform/automation_driver.h"
#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;

// The app's content, or it with the render fixture's scene list and scene laid over it.
fs::path ContentFor(bool carScene) {
    const fs::path source(ARDENO_SOURCE_DIR);
    if (!carScene) return source / "content";
    const fs::path root = fs::temp_directory_path() / "ardeno-render-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(source / "content", root / "content", fs::copy_options::recursive);
    fs::copy(source / "tests/fixtures/render", root / "content",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root / "content";
}

// The app's own screens, reached by scripts.
constexpr const char* kToShowroom =
    "frames 2\ntap MenuUiHandler._btnCloseInfo\nseconds 0.5\ntap MenuUiHandler.BtnCatalogueScreen\nframes 3\n"
    "tap UIButtonCarOnCatalogue(_carModel=Kesta)\nseconds 1\n";
constexpr const char* kToComparison =
    "tap ShowroomUIHandler.btnCompare\nseconds 1\ntap UIButtonCompareWith(_carModel=Tamo)\nseconds 2\n";
constexpr const char* kToInterior = "tap ShowroomUIHandler.btnInterior\nframes 3\n";

// Measures the frames of a screen: the app's content (or the render fixture's car scene), reached
// by a script (every car unlocked, as with --full-unlock), drawn offscreen or not at all.
void Measure(benchmark::State& state, bool carScene, const std::string& script, bool render) {
    std::string error;
    auto context = gl::OffscreenContext::Create(&error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    Preferences::Install(CreateMemoryPreferences());
    GameDataUtility::ReloadForTests();  // a fresh store each time: the information panel opens again
    Screen::SetSize(1280, 720);
    Runtime runtime;
    runtime.SetStartHook(SetFullUnlockInConfiguration);
    TraceRecorder trace(runtime, nullptr);
    std::vector<ContentError> errors;
    if (!runtime.Start(ContentFor(carScene), &errors)) {
        state.SkipWithError("the content does not load");
        return;
    }
    auto commands = ParseScript(script, AutomationDriver::ExtraValidators(), nullptr);
    AutomationDriver driver(runtime, 1.0f / 60, trace);
    if (!commands || driver.Run(*commands) != 0) {
        state.SkipWithError("the journey to the screen failed");
        return;
    }
    auto renderer = gl::Renderer::Create(&error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    ImageData image;
    if (render)
        runtime.SetRenderStep([&] { renderer->RenderToImage(runtime.GetWorld(), 1280, 720, &image); });
    for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0f / 60);
    for (auto _ : state) runtime.RunFrame(1.0f / 60);
    if (render) {
        state.counters["draw_calls"] = renderer->LastStats().drawCalls;
        state.counters["triangles"] = renderer->LastStats().triangles;
    }
    runtime.SetRenderStep(nullptr);
}

void BM_MainMenuFrameEngineOnly(benchmark::State& state) {
    Measure(state, false, "", false);
}
void BM_MainMenuFrameRendered(benchmark::State& state) {
    Measure(state, false, "", true);
}
void BM_CarFrameEngineOnly(benchmark::State& state) {
    Measure(state, true, "", false);
}
void BM_CarFrameRendered(benchmark::State& state) {
    Measure(state, true, "", true);
}
void BM_ShowroomOneCarEngineOnly(benchmark::State& state) {
    Measure(state, false, kToShowroom, false);
}
void BM_ShowroomOneCarRendered(benchmark::State& state) {
    Measure(state, false, kToShowroom, true);
}
void BM_ShowroomTwoCarsEngineOnly(benchmark::State& state) {
    Measure(state, false, std::string(kToShowroom) + kToComparison, false);
}
void BM_ShowroomTwoCarsRendered(benchmark::State& state) {
    Measure(state, false, std::string(kToShowroom) + kToComparison, true);
}
void BM_InteriorEngineOnly(benchmark::State& state) {
    Measure(state, false, std::string(kToShowroom) + kToInterior, false);
}
void BM_InteriorRendered(benchmark::State& state) {
    Measure(state, false, std::string(kToShowroom) + kToInterior, true);
}

BENCHMARK(BM_MainMenuFrameEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrameRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarFrameEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarFrameRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowroomOneCarEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowroomOneCarRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowroomTwoCarsEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowroomTwoCarsRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InteriorEngineOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InteriorRendered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardeno

BENCHMARK_MAIN();
