// The frame loop: 10,000 scene objects, each with one behaviour doing trivial work, stepped by the
// world (first-frame, update and after-update passes, with the liveness checks of the engine
// contract), against the floor: a plain loop of virtual calls over the same behaviour objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine_frame_floor.h"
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

void BM_WorldFullFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < kObjects; ++i) world.CreateObject("o")->AddBehaviour<Counter>();
    for (auto _ : state) {
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.RunAfterUpdateStep();
        world.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WorldFullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardeno

BENCHMARK_MAIN();
