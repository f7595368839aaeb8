// Speed of the tween manager's per-frame pass on two workloads, each run identically by the engine,
// by a hand-written loop doing exactly that work (the floor), and by two JavaScript tween engines
// under Node (bench/peers/tween_speed_peer.mjs), at 100, 10,000 and 100,000 tweens:
//   float     one number per tween (a UI graphic's alpha), out-quad, endless ping-pong, 1 to 3 s;
//   position  three numbers per tween (a local position), eight eases in turn, endless ping-pong,
//             1 to 3 s, a callback at every turn that counts the turns.
// Before timing, the work is checked equal: the values after 37 frames and the turns after 400.
// Ratios are printed after the table; allocations per frame are counted. `--dump-values` and
// `--dump-frames` print the engine's values instead (tween_dumps.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "tween_dumps.h"
#include "tween_inspector.h"

namespace {
// Counts every call of the replaced operator new below, from any thread. Only differences between
// two readings mean anything, since start-up and the benchmark library allocate too.
std::atomic<long> gAllocations{0};
}

// Replaces the global operator for the whole program, so the engine's allocations are counted
// without changing the engine. The default array form forwards here and is counted too;
// over-aligned allocations use other operators and are not. A size of 0 becomes 1 because
// malloc(0) may return null, which would wrongly end in bad_alloc.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so it has to go back through free. The sized form below does the
// same, since the compiler may call either.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ardeno {
namespace {

using E = KTweenEaseType;
// The engine gets this step through Time::BeginFrame and the floor adds it directly, so both
// advance equally per frame.
constexpr float kFrame = 1.0f / 60.0f;
// Indexed by i % 8 while the kind of target alternates with i % 2, so the entries at even
// positions (linear, in-out cubic, out expo, out bounce) drive transforms and those at odd
// positions drive graphics.
const E kMix[] = {E::LINEAR,        E::EASE_OUT_QUAD, E::EASE_IN_OUT_CUBIC, E::EASE_IN_SINE,
                  E::EASE_OUT_EXPO, E::EASE_IN_BACK,  E::EASE_OUT_BOUNCE,   E::EASE_OUT_ELASTIC};

// ---- The workloads: their targets, starts, ends and lengths (as in tween_speed_peer.mjs) -------

enum class Workload { kFloat, kPosition };
const char* Name(Workload w) {
    return w == Workload::kFloat ? "float" : "position";
}

float Length(int i) {
    return 1.0f + static_cast<float>(i % 3);
}
float AlphaFrom(int i) {
    return static_cast<float>(i % 7) / 10.0f;
}
Vector3 From(int i) {
    return {0.0f, static_cast<float>(i % 7), 0.0f};
}
Vector3 To(int i) {
    return {1.0f + static_cast<float>(i % 5), 2.0f, 3.0f};
}

// One scene object per tween, with a graphic for the float workload; the turns each tween's
// callback has counted.
struct Targets {
    Targets(Workload workload, int count) : turns(static_cast<size_t>(count), 0) {
        Log::SetEchoToStderr(false);
        for (int i = 0; i < count; ++i) {
            SceneObject* object = world.CreateObject("target" + std::to_string(i));
            if (workload == Workload::kFloat)
                graphics.push_back(object->AddBehaviour<Graphic>());
            else
                transforms.push_back(&object->GetTransform());
        }
    }
    // The values a tween has written, and its turns.
    std::array<float, 4> Written(int i) const {
        const float n = static_cast<float>(turns[static_cast<size_t>(i)]);
        if (!graphics.empty()) return {graphics[static_cast<size_t>(i)]->color.a, 0, 0, n};
        const Vector3 p = transforms[static_cast<size_t>(i)]->localPosition;
        return {p.x, p.y, p.z, n};
    }
    World world;
    std::vector<Graphic*> graphics;
    std::vector<Transform*> transforms;
    std::vector<long> turns;
};

// ---- The engine ---------------------------------------------------------------------------------

void StartEngine(Workload workload, Targets& targets, int count) {
    if (count != KTweenManager::kDefaultMaxKTweens) KTweenManager::Initialize(count);
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (workload == Workload::kFloat) {
            KTweenManager::UIAlphaCrossFade(targets.graphics[k], AlphaFrom(i), 1.0f, Length(i))
                ->SetEaseType(E::EASE_OUT_QUAD)
                ->SetLoopCount(0)
                ->SetPingPong(true);
        } else {
            long* turns = &targets.turns[k];
            KTweenManager::MoveLocalPosition(targets.transforms[k], From(i), To(i), Length(i))
                ->SetEaseType(kMix[i % 8])
                ->SetLoopCount(0)
                ->SetPingPong(true)
                ->OnStartPingPong([turns](int32_t) { ++*turns; });
        }
    }
}

void EngineFrame() {
    Time::BeginFrame(kFrame);
    KTweenInspector::Pass();
}

// ---- The hand-written loop: the same values into the same targets, with nothing else ------------

// The eases of the position workload, each term in the engine's order of operations so that the
// values are the engine's to the bit; the terms that depend only on the ratio are computed once.
template <typename F>
inline Vector3 PerComponent(Vector3 s, Vector3 e, F f) {
    return {f(s.x, e.x), f(s.y, e.y), f(s.z, e.z)};
}

inline float BounceShape(float r) {
    if (r < 0.36363637f) return 7.5625f * r * r;
    if (r < 0.72727275f) {
        const float u = r - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (r < 0.90909094f) {
        const float u = r - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = r - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

inline float OutQuad(float a, float b, float r) {
    return a - (b - a) * r * (r - 2.0f);
}

inline Vector3 Ease(E type, Vector3 s, Vector3 e, float r) {
    switch (type) {
        case E::EASE_OUT_QUAD:
            return PerComponent(s, e, [r](float a, float b) { return OutQuad(a, b, r); });
        case E::EASE_IN_OUT_CUBIC: {
            const float t = r * 2.0f;
            if (t < 1.0f)
                return PerComponent(s, e, [t](float a, float b) { return (b - a) / 2.0f * t * t * t + a; });
            const float u = t - 2.0f;
            return PerComponent(s, e,
                                [u](float a, float b) { return (b - a) / 2.0f * (u * u * u + 2.0f) + a; });
        }
        case E::EASE_IN_SINE: {
            const float c = std::cos(r * 1.5707964f);
            return PerComponent(s, e, [c](float a, float b) { return -(b - a) * c + (b - a) + a; });
        }
        case E::EASE_OUT_EXPO: {
            const float p = std::exp2(-10.0f * r);
            return PerComponent(s, e, [p](float a, float b) { return (b - a) * (1.0f - p) + a; });
        }
        case E::EASE_IN_BACK:
            return PerComponent(
                s, e, [r](float a, float b) { return (b - a) * r * r * (2.70158f * r - 1.70158f) + a; });
        case E::EASE_OUT_BOUNCE: {
            const float k = BounceShape(r);
            return PerComponent(s, e, [k](float a, float b) { return (b - a) * k + a; });
        }
        case E::EASE_OUT_ELASTIC: {
            if (r == 0.0f) return s;
            if (r == 1.0f) return PerComponent(s, e, [](float a, float b) { return b - a + a; });
            const float p = std::exp2(-10.0f * r);
            const float w = std::sin((r - 0.075f) * 6.2831855f / 0.3f);
            return PerComponent(s, e, [p, w](float a, float b) { return (b - a) * p * w + (b - a) + a; });
        }
        default:
            return PerComponent(s, e, [r](float a, float b) { return a + (b - a) * r; });
    }
}

// Advances a ping-pong tick by one frame; true when the tween turned.
inline bool Advance(float& tick, float& direction, float length) {
    tick += kFrame * direction;
    if (direction > 0.0f && tick >= length) {
        tick = length - (tick - length);
        direction = -1.0f;
        return true;
    }
    if (direction < 0.0f && tick <= 0.0f) {
        tick = -tick;
        direction = 1.0f;
        return true;
    }
    return false;
}

struct FloatTween {
    Graphic* target;
    float from, to, length, tick, direction;
};

struct PositionTween {
    Transform* target;
    Vector3 from, to;
    E ease;
    float length, tick, direction;
    std::function<void(int32_t)> onTurn;
};

struct Loop {
    std::vector<FloatTween> floats;
    std::vector<PositionTween> positions;
};

Loop StartLoop(Workload workload, Targets& targets, int count) {
    Loop loop;
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (workload == Workload::kFloat) {
            loop.floats.push_back({targets.graphics[k], AlphaFrom(i), 1.0f, Length(i), 0.0f, 1.0f});
        } else {
            long* turns = &targets.turns[k];
            loop.positions.push_back({targets.transforms[k], From(i), To(i), kMix[i % 8], Length(i), 0.0f,
                                      1.0f, [turns](int32_t) { ++*turns; }});
        }
    }
    return loop;
}

void LoopFrame(Loop& loop) {
    for (FloatTween& t : loop.floats) {
        Advance(t.tick, t.direction, t.length);
        const float r = t.tick / t.length;
        t.target->color.a = OutQuad(t.from, t.to, r);
    }
    for (PositionTween& t : loop.positions) {
        const bool turned = Advance(t.tick, t.direction, t.length);
        t.target->localPosition = Ease(t.ease, t.from, t.to, t.tick / t.length);
        if (turned) t.onTurn(static_cast<int32_t>(t.direction));
    }
}

// ---- Timed runs ---------------------------------------------------------------------------------

void SetCounters(benchmark::State& state, int count, long allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // Shown in ns: seconds per tween scaled by 1e9.
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <Workload W>
void BM_Engine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(W, count);
    StartEngine(W, targets, count);
    EngineFrame();
    const long before = gAllocations.load();
    for (auto _ : state) EngineFrame();
    SetCounters(state, count, gAllocations.load() - before);
    KTweenManager::Shutdown();
}

template <Workload W>
void BM_Loop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(W, count);
    Loop loop = StartLoop(W, targets, count);
    LoopFrame(loop);
    const long before = gAllocations.load();
    for (auto _ : state) {
        LoopFrame(loop);
        benchmark::ClobberMemory();
    }
    SetCounters(state, count, gAllocations.load() - before);
}

constexpr int kCounts[] = {100, 10000, 100000};
BENCHMARK(BM_Engine<Workload::kFloat>)->Name("BM_Engine/float")->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Loop<Workload::kFloat>)->Name("BM_Loop/float")->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Engine<Workload::kPosition>)->Name("BM_Engine/position")->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Loop<Workload::kPosition>)->Name("BM_Loop/position")->Arg(100)->Arg(10000)->Arg(100000);

// ---- The JavaScript peers, run under Node in the same run ---------------------------------------

const char* const kPeers[] = {"tweenjs", "gsap"};

// The peer's printed lines, or nothing when node or the peers' packages are missing.
std::vector<std::string> RunPeer(const char* peer, Workload workload, int count, const std::string& extra) {
    const std::string script = std::string(ARDENO_SOURCE_DIR) + "/bench/peers/tween_speed_peer.mjs";
    const std::string command = "node '" + script + "' " + peer + " " + Name(workload) + " " +
                                std::to_string(count) + extra + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    if (pclose(pipe) != 0) lines.clear();
    return lines;
}

double PeerNsPerTween(const char* peer, Workload workload, int count) {
    const std::vector<std::string> lines = RunPeer(peer, workload, count, "");
    const char* at = lines.empty() ? nullptr : std::strstr(lines[0].c_str(), "\"ns_per_tween\":");
    return at ? std::atof(at + std::strlen("\"ns_per_tween\":")) : -1;
}

// ---- The equality check -------------------------------------------------------------------------

using Values = std::vector<std::array<float, 4>>;
constexpr int kCheckedTweens = 100;

Values EngineValues(Workload workload, int frames) {
    Targets targets(workload, kCheckedTweens);
    StartEngine(workload, targets, kCheckedTweens);
    for (int f = 0; f < frames; ++f) EngineFrame();
    Values values;
    for (int i = 0; i < kCheckedTweens; ++i) values.push_back(targets.Written(i));
    KTweenManager::Shutdown();
    return values;
}

Values LoopValues(Workload workload, int frames) {
    Targets targets(workload, kCheckedTweens);
    Loop loop = StartLoop(workload, targets, kCheckedTweens);
    for (int f = 0; f < frames; ++f) LoopFrame(loop);
    Values values;
    for (int i = 0; i < kCheckedTweens; ++i) values.push_back(targets.Written(i));
    return values;
}

Values PeerValues(const char* peer, Workload workload, int frames) {
    Values values;
    for (const std::string& line :
         RunPeer(peer, workload, kCheckedTweens, " --values " + std::to_string(frames))) {
        std::array<float, 4> v{};
        if (workload == Workload::kFloat) {
            if (std::sscanf(line.c_str(), "%f %f", &v[0], &v[3]) != 2) return {};
        } else if (std::sscanf(line.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) != 4) {
            return {};
        }
        values.push_back(v);
    }
    return values;
}

// The largest difference of the values (the first three) and whether the turns (the fourth) agree;
// a negative difference when `b` has no values.
std::pair<float, bool> Compare(const Values& a, const Values& b) {
    if (b.size() != a.size()) return {-1.0f, false};
    float largest = 0.0f;
    bool turns = true;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::fabs(a[i][c] - b[i][c]));
        turns = turns && a[i][3] == b[i][3];
    }
    return {largest, turns};
}

// Values after 37 frames (every tween still on its first pass, where all four agree on the
// curve); turns after 400 frames (several turns of every tween). The peers compute in doubles and
// one of them rounds what it writes to 6 decimals. Returns false when the work differs.
bool CheckEqualWork(Workload workload, bool& peersRan) {
    constexpr float kPeerTolerance = 1e-4f;
    const Values engine = EngineValues(workload, 37), engineLate = EngineValues(workload, 400);
    const auto [loopDiff, loopTurns] = Compare(engine, LoopValues(workload, 37));
    const bool loopLateTurns = Compare(engineLate, LoopValues(workload, 400)).second;
    bool equal = loopDiff == 0.0f && loopTurns && loopLateTurns;
    std::printf("%s: loop %s the engine's values after 37 frames and its turns after 400\n", Name(workload),
                equal ? "writes exactly" : "DIFFERS FROM");
    peersRan = true;
    for (const char* peer : kPeers) {
        const auto [diff, turns] = Compare(engine, PeerValues(peer, workload, 37));
        const auto [lateDiff, lateTurns] = Compare(engineLate, PeerValues(peer, workload, 400));
        if (diff < 0 || lateDiff < 0) {
            std::printf("%s: %s not run (node or bench/peers/node_modules missing)\n", Name(workload), peer);
            peersRan = false;
            continue;
        }
        const bool same = diff <= kPeerTolerance && turns && lateTurns;
        equal = equal && same;
        std::printf("%s: %s values within %.2g of the engine's after 37 frames, turns after 400 %s%s\n",
                    Name(workload), peer, diff, lateTurns ? "equal" : "DIFFER",
                    same ? "" : " (NOT THE SAME WORK)");
    }
    return equal;
}

// ---- Ratios -------------------------------------------------------------------------------------

// Keeps every run's ns per tween: the median of the repetitions when the run is repeated
// (--benchmark_repetitions), the single run's figure otherwise.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class prints the usual table first; the figures are kept on the side.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns/tween");
            if (it == run.counters.end()) continue;
            // The run name carries no aggregate suffix, so the single runs and the median of one
            // benchmark share a key.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                // Repeated runs also bring aggregates such as the mean and the standard deviation,
                // which are not times to compare and are left out.
                if (run.aggregate_name == "median") medians_[name] = it->second.value;
            } else {
                samples_[name].push_back(it->second.value);
            }
        }
    }
    // The figure for a benchmark, or a negative value when it did not run.
    double NsPerTween(const std::string& name) const {
        // The library's median comes first, since with only aggregates reported there are no
        // single samples. Without it, the samples' own median is used, which for one run is that
        // run.
        if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
        const auto it = samples_.find(name);
        return it == samples_.end() ? -1 : Median(it->second);
    }
    // The values must not be empty, because an even count reads the element before the middle.
    // Callers ensure this. For 2, 4, 9 and 10 it gives 6.5.
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> samples_;
};

// One line per workload and size: the engine, the loop and each peer (the median of `peerRuns`).
void PrintRatios(const RatioReporter& reporter, int peerRuns, bool peers) {
    for (const Workload workload : {Workload::kFloat, Workload::kPosition})
        for (const int count : kCounts) {
            const std::string suffix = std::string(Name(workload)) + "/" + std::to_string(count);
            const double ours = reporter.NsPerTween("BM_Engine/" + suffix);
            const double loop = reporter.NsPerTween("BM_Loop/" + suffix);
            if (ours < 0) continue;
            std::printf("%s %d tweens: engine %.2f ns per tween update", Name(workload), count, ours);
            if (loop > 0) std::printf(", loop %.2f ns: %.2fx the loop", loop, ours / loop);
            for (const char* peer : kPeers) {
                std::vector<double> runs;
                for (int i = 0; peers && i < peerRuns; ++i)
                    if (const double ns = PeerNsPerTween(peer, workload, count); ns > 0) runs.push_back(ns);
                if (runs.empty()) {
                    std::printf("; %s not run", peer);
                    continue;
                }
                const double ns = RatioReporter::Median(runs);
                std::printf("; %s %.1f ns: %.1fx faster", peer, ns, ns / ours);
            }
            std::printf("\n");
        }
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    using namespace ardeno;
    if (argc > 1 && std::strcmp(argv[1], "--dump-values") == 0) {
        tween_dumps::DumpValues();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--dump-frames") == 0) {
        tween_dumps::DumpFrames();
        return 0;
    }
    // --peer_runs=N runs each JavaScript peer N times per workload and size and takes the median.
    int peerRuns = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--peer_runs=", 12) == 0) {
            peerRuns = std::max(1, std::atoi(argv[i] + 12));
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    bool peers = true, equal = true;
    for (const Workload workload : {Workload::kFloat, Workload::kPosition}) {
        bool ran = true;
        equal = CheckEqualWork(workload, ran) && equal;
        peers = peers && ran;
    }
    std::printf("\n");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatios(reporter, peerRuns, peers);
    benchmark::Shutdown();
    // Figures of different work are no comparison.
    return equal ? 0 : 1;
}
