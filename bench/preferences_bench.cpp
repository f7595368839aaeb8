// Costs of the preferences store: a committed write to the SQLite file store (write-ahead log,
// synchronous=NORMAL), an uncached read from it, a write to the memory store, and a cached unlock
// flag read. Prints the medians' ratios against the cached read measured in the same run.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "median_reporter.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "persistence/GameDataUtility.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace ardeno {
namespace {

// Times single calls on one key or flag against stores that each benchmark creates for itself,
// then prints the medians as multiples of the cached read. The file benchmarks keep their store in
// a fresh directory from this class, which deletes it on destruction; the directory is declared
// before the store, so it goes after it. main runs the benchmarks through a reporter that keeps
// the medians by function name, and reads the floor back under that name.
class TempStoreDirectory {
public:
    TempStoreDirectory() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ardeno-prefs-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempStoreDirectory() {
        // The error code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string StorePath() const { return (path_ / "preferences.sqlite3").string(); }

private:
    std::filesystem::path path_;
};

void FileStoreCommittedWrite(benchmark::State& state) {
    TempStoreDirectory directory;
    auto store = OpenFilePreferences(directory.StorePath());
    int32_t value = 0;
    // The increment comes first, then the mask: 1, 0, 1, 0 and so on, so each write differs from
    // the value before it.
    for (auto _ : state) store->SetInt("0", ++value & 1);
}

void FileStoreRead(benchmark::State& state) {
    TempStoreDirectory directory;
    auto store = OpenFilePreferences(directory.StorePath());
    // Without this write the key would be missing and the loop would time the fallback path.
    store->SetInt("0", 1);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("0", 0));
}

void MemoryStoreWrite(benchmark::State& state) {
    auto store = CreateMemoryPreferences();
    int32_t value = 0;
    for (auto _ : state) store->SetInt("0", ++value & 1);
}

void CachedUnlockFlagRead(benchmark::State& state) {
    Preferences::Install(CreateMemoryPreferences());
    // Fetched once outside the loop, so that finding the flag is not part of the measured time.
    GameDataUtility::BooleanData* flag = GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel::Orla);
    for (auto _ : state) benchmark::DoNotOptimize(flag->Value());
}

BENCHMARK(FileStoreCommittedWrite)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FileStoreRead)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(MemoryStoreWrite)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(CachedUnlockFlagRead)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    ardeno::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    // Wall-clock time, because a committed write may wait for the disk and CPU time would leave
    // that wait out.
    ardeno::MedianReporter reporter(ardeno::MedianReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Indexing the map yields 0 when a filter left this benchmark out; the next line then stops
    // before anything is divided by it.
    const double floor = reporter.medians["CachedUnlockFlagRead"];
    if (floor <= 0) return 0;
    std::printf("\nMedian per call, and ratio to a cached unlock flag read (%.2f ns):\n", floor);
    for (const auto& [name, nanoseconds] : reporter.medians)
        std::printf("  %-24s %12.1f ns  %10.0fx\n", name.c_str(), nanoseconds, nanoseconds / floor);
    benchmark::Shutdown();
    return 0;
}
