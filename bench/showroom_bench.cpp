// Showroom benchmarks on the real content. Placing a car (the template copied with its meshes
// and materials, its specification parsed, the colour picker and the specification panel filled)
// against the 60 Hz frame budget and against a bare copy of the same template; rebuilding the
// comparison list for the two longest specifications against the pairing alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameInstance.h"
#include "persistence/GameDataUtility.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "showroom/ShowroomCarManager.h"
#include "showroom/ShowroomUIHandler.h"
#include "specs/SpecPairing.h"
#include "specs/UICompare.h"

namespace ardeno {
namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Starts the app on the first call and returns the same running instance to both benchmarks. It is
// never deleted, so the cars one benchmark places are still there when the next one starts.
Runtime& ShowroomRuntime() {
    static Runtime* runtime = [] {
        Log::SetEchoToStderr(false);
        Preferences::Install(CreateMemoryPreferences());
        Screen::SetSize(1920, 1080);
        auto* r = new Runtime();
        std::vector<ContentError> errors;
        // There is no benchmark state here to report an error through, and neither benchmark can
        // run without the content, so a failed start ends the process.
        if (!r->Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors)) std::abort();
        r->RunFrame(1.0f / 60.0f);
        // Set before the scene is loaded, so that the command and the car are in place when its
        // objects start.
        GameInstance::Instance()->exteriorCommand = ExteriorSceneStartCommand::OpenCarExterior;
        GameInstance::Instance()->SelectedCar = ArdenoCarModel::Kesta;
        SceneLoader::Load("UI_MainExteriorRoom");
        // The benchmarks use the manager they find in the world without a null check, so the scene
        // must be up before this returns.
        for (int i = 0; i < 3; ++i) r->RunFrame(1.0f / 60.0f);
        return r;
    }();
    return *runtime;
}

// Takes a copy because it sorts. With an even count it picks the upper middle: of 60 samples,
// index 30, the 31st smallest. Empty input gives 0, which callers keep out of their divisions.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <typename F>
double TimeMs(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Taken in turn, so consecutive iterations place different cars; 60 iterations place each of the
// four 15 times.
const ArdenoCarModel kModels[] = {ArdenoCarModel::Galdra, ArdenoCarModel::Kesta,
                                  ArdenoCarModel::DorviPrestige, ArdenoCarModel::Tamo};

void BM_ShowroomPlaceCar(benchmark::State& state) {
    Runtime& runtime = ShowroomRuntime();
    ShowroomCarManager* manager = World::Current().FindFirst<ShowroomCarManager>();
    std::vector<double> placing, bare;
    size_t i = 0;
    for (auto _ : state) {
        const ArdenoCarModel model = kModels[i++ % std::size(kModels)];
        // Timed by hand as well as by the library, because the counters need a median of single
        // placements.
        placing.push_back(TimeMs([&] { manager->InitializeCar(model); }));
        // The bare copy and the frame below are kept out of the library's own time.
        state.PauseTiming();
        const TheCar* original = manager->showroom.ChooseCar(model);
        bare.push_back(TimeMs([&] {
            SceneObject* copy = World::Current().Instantiate(original->Object(), {}, {}, nullptr);
            World::Current().Destroy(copy);
        }));
        runtime.RunFrame(1.0f / 60.0f);  // reclaims the destroyed copies
        state.ResumeTiming();
    }
    const double median = Median(placing), floor = Median(bare);
    state.counters["median_ms"] = median;
    state.counters["frame_budget_share"] = median / kFrameBudgetMs;
    state.counters["bare_copy_ms"] = floor;
    state.counters["ratio_to_bare_copy"] = floor > 0 ? median / floor : 0.0;
}
BENCHMARK(BM_ShowroomPlaceCar)->Unit(benchmark::kMillisecond)->Iterations(60);

// Counts one line for each entry plus one for each of its values: an entry with three values
// counts as four.
size_t Lines(const TheCar& car) {
    size_t n = 0;
    for (const MiniContent& entry : car.specification.MiniSpecForm) n += 1 + entry.Value.size();
    return n;
}

void BM_ShowroomRebuildComparison(benchmark::State& state) {
    Runtime& runtime = ShowroomRuntime();
    ShowroomCarManager* manager = World::Current().FindFirst<ShowroomCarManager>();
    // The two cars with the longest short-form specifications.
    std::vector<std::pair<size_t, ArdenoCarModel>> sizes;
    // Each car is placed in turn because the specification is read from the placed car, not from
    // the list entry.
    for (const Ref<TheCar>& entry : manager->showroom.ArdenoCarList()) {
        manager->InitializeCar(entry->CarModel);
        sizes.push_back({Lines(*manager->ChoosenCar), entry->CarModel});
    }
    // Sorting through reverse iterators puts the longest first; equal lengths fall back to the
    // higher model value. The list must hold at least two cars.
    std::sort(sizes.rbegin(), sizes.rend());
    manager->InitializeCar(sizes[0].second);
    manager->InitializeSecondCar(sizes[1].second);
    runtime.RunFrame(1.0f / 60.0f);
    // These pointers stay in use for the whole loop, which places no further car.
    UICompare* compare = manager->CompareUI.Get();
    TheCar* first = manager->ChoosenCar.Get();
    TheCar* second = manager->SecondCar.Get();
    std::vector<double> rebuild, pairing;
    for (auto _ : state) {
        rebuild.push_back(TimeMs([&] { compare->specInitializing(first, second); }));
        state.PauseTiming();
        // Pairs the same two specifications without touching the panel; DoNotOptimize keeps the
        // unused result from being optimised away.
        pairing.push_back(TimeMs([&] {
            benchmark::DoNotOptimize(
                PairSpecifications(first->specification.MiniSpecForm, second->specification.MiniSpecForm));
        }));
        runtime.RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    const double median = Median(rebuild), floor = Median(pairing);
    state.counters["median_ms"] = median;
    state.counters["frame_budget_share"] = median / kFrameBudgetMs;
    // Read after the last iteration's frame, so it is the row count of the final rebuild.
    state.counters["rows"] = static_cast<double>(compare->PanelContent->GetTransform().ChildCount());
    state.counters["pairing_only_ms"] = floor;
    state.counters["ratio_to_pairing"] = floor > 0 ? median / floor : 0.0;
}
BENCHMARK(BM_ShowroomRebuildComparison)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace ardeno

BENCHMARK_MAIN();
