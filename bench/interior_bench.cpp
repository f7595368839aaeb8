// CPU cost of one headless frame of the interior scene (gyroscope steering, and drag steering
// without a gyroscope), with the main menu's frame measured in the same run as the peer. Prints
// the medians and their ratios to the menu frame. No renderer runs: draw work is not included;
// the count of mesh renderers drawn per frame is reported as a counter instead.
#include <benchmark/benchmark.h>

#include "median_reporter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/screen.h"

namespace ardeno {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// One runtime for every benchmark, as the app has one.
Runtime& App() {
    static std::unique_ptr<Runtime> runtime = [] {
        Preferences::Install(CreateMemoryPreferences());
        Screen::SetSize(1280, 720);
        auto r = std::make_unique<Runtime>();
        std::vector<ContentError> errors;
        if (!r->Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors)) {
            for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
            std::exit(2);
        }
        return r;
    }();
    return *runtime;
}

void Open(const std::string& scene) {
    SceneLoader::Load(scene);
    for (int i = 0; i < 30; ++i) App().RunFrame(kStep);  // past first frames and opening animations
}

void CountDrawn(benchmark::State& state) {
    int drawn = 0;
    for (MeshRenderer* r : World::Current().FindAll<MeshRenderer>()) drawn += r->IsActiveAndEnabled();
    state.counters["meshRenderers"] = drawn;
}

void MenuFrame(benchmark::State& state) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    Open("UI_MainMenu");
    for (auto _ : state) App().RunFrame(kStep);
    CountDrawn(state);
}

void InteriorFrameGyroscope(benchmark::State& state) {
    InputFeed::SetGyro(true, Quaternion::Identity());
    GameInstance::Instance()->SelectedCar = ArdenoCarModel::Galdra;
    Open("InteriorScene");
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        InputFeed::SetGyro(true, Quaternion::Euler(20.0f * std::sin(angle * 0.01f), angle, 0.0f));
        App().RunFrame(kStep);
    }
    CountDrawn(state);
}

void InteriorFrameDrag(benchmark::State& state) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    GameInstance::Instance()->SelectedCar = ArdenoCarModel::Galdra;
    Open("InteriorScene");
    InputFeed::SetTouches({{0, {640, 300}, {0, 0}, TouchPhase::Began}});
    App().RunFrame(kStep);
    for (auto _ : state) {
        InputFeed::SetTouches({{0, {640, 300}, {3, 1}, TouchPhase::Moved}});
        App().RunFrame(kStep);
    }
    InputFeed::SetTouches({});
    App().RunFrame(kStep);
    CountDrawn(state);
}

BENCHMARK(MenuFrame)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(InteriorFrameGyroscope)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(InteriorFrameDrag)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    ardeno::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    ardeno::MedianReporter reporter(ardeno::MedianReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double peer = reporter.medians["MenuFrame"];
    if (peer > 0) {
        std::printf("\nMedian CPU time per headless frame, and ratio to the main menu's frame (%.0f ns):\n",
                    peer);
        for (const auto& [name, nanoseconds] : reporter.medians)
            std::printf("  %-24s %10.0f ns  %6.2fx\n", name.c_str(), nanoseconds, nanoseconds / peer);
    }
    benchmark::Shutdown();
    return 0;
}
