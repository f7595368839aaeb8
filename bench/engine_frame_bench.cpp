// The frame loop: 10,000 scene objects, each with one behaviour that has only an update step doing
// trivial work, against the floor: a plain loop of virtual calls over the same behaviour objects.
// Measured: the world's update pass alone, and the whole frame of the runtime (Runtime::RunFrame:
// time, input, the UI pointer pass, first-frame, update and after-update passes, the frame passes,
// the scene-load check and the end of the frame; no rendering), where passes with nothing to do
// should cost nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine_frame_floor.h"
#include "platform/runtime.h"
#include "platform/world.h"

namespace ardeno {
namespace {

constexpr int kObjects = 10000;

class Counter : public Behaviour, public bench::FloorTick {
    ARDENO_BEHAVIOUR(Counter, Behaviour)
public:
    long ticks = 0;
    // The floor's entry: the same work behind a plain virtual call.
    void Tick() override { ++ticks; }

protected:
    void OnUpdate() override { ++ticks; }
};
ARDENO_REGISTER_BEHAVIOUR(Counter);

void BM_WorldUpdateStep(benchmark::State& state) {
    World world;
    for (int i = 0; i < kObjects; ++i) world.CreateObject("o")->AddBehaviour<Counter>();
    world.RunFirstFrameStep();
    for (auto _ : state) world.RunUpdateStep();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WorldUpdateStep)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World world;
    std::vector<bench::FloorTick*> counters;
    for (int i = 0; i < kObjects; ++i) counters.push_back(world.CreateObject("o")->AddBehaviour<Counter>());
    for (auto _ : state) bench::TickAll(counters);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_RuntimeFrame(benchmark::State& state) {
    Runtime runtime;
    World& world = runtime.GetWorld();
    for (int i = 0; i < kObjects; ++i) world.CreateObject("o")->AddBehaviour<Counter>();
    runtime.RunFrame(1.0f / 60.0f);
    for (auto _ : state) runtime.RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardeno

BENCHMARK_MAIN();
