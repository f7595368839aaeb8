// The main menu headless: the cost of one idle frame (no rendering), of a palette lookup and of
// parsing the longest specification text.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cars/CarColor.h"
#include "cars/Specification.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/runtime.h"

namespace ardeno {
namespace {

// Each benchmark here does its setup before the timing loop, so that start-up, opening animations
// and file reads stay out of the result. They share only this content path and otherwise build
// what they need, so any one can run alone through a filter.
const std::filesystem::path kContent = std::filesystem::path(ARDENO_SOURCE_DIR) / "content";

void BM_MenuIdleFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Preferences::Install(CreateMemoryPreferences());
    Runtime runtime;
    std::vector<ContentError> errors;
    // SkipWithError only marks the run as failed; the return is what keeps frames from running on
    // a runtime that did not start.
    if (!runtime.Start(kContent, &errors)) {
        state.SkipWithError("content does not load");
        return;
    }
    for (int i = 0; i < 120; ++i) runtime.RunFrame(1.0f / 60.0f);  // past the opening animations
    for (auto _ : state) runtime.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_GetColorStyle(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The remainder walks the argument through 0 to 36 and starts again at 0 on the 38th call,
        // so the time is an average over these styles.
        ColorStyle style = CarColor::GetColorStyle(static_cast<ColorType>(i++ % 37));
        benchmark::DoNotOptimize(style);
    }
}
BENCHMARK(BM_GetColorStyle);

void BM_ParseLongestSpecification(benchmark::State& state) {
    std::string longest;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "Specs")) {
        Resources::SetContentRoot(kContent);
        auto text = Resources::LoadText("Specs/" + entry.path().stem().string());
        // A file that does not load is passed over, and of equally long texts the first one met
        // stays.
        if (text && text->size() > longest.size()) longest = *text;
    }
    for (auto _ : state) {
        auto mini = Specification::ReadMiniForm(longest);
        benchmark::DoNotOptimize(mini);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(longest.size()));
}
BENCHMARK(BM_ParseLongestSpecification);

}  // namespace
}  // namespace ardeno

BENCHMARK_MAIN();
