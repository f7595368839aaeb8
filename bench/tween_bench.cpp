// Speed of the tween manager's per-frame pass (100 tweens in the default pool, 10,000 in a larger
// one; mixed ease types; half write local positions of transforms, half colours of UI graphics),
// against a hand-written loop computing the same eased values into the same targets (the floor)
// and a JavaScript tween engine under Node (bench/peers), measured in the same run and reported as
// ratios, with the allocations counted per frame. `--dump-values` instead prints the engine's
// easing, spline and Euler values as JSON for bench/peers/compare_tween_oracles.mjs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "tween/KTween.h"
#include "tween/KTweenManager.h"

namespace {
std::atomic<long> gAllocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ardeno {

struct KTweenInspector {
    static void Pass() { KTweenManager::RunPass(); }
    static Vector3 EaseAt(KTweenEaseType type, float r) {
        KTween t;
        t.Initialize({0, 0, 0}, {1, 0, 0}, 1.0f, false, false, KTweenActionType::NONE);
        t.SetEaseType(type);
        t.ratioKTween = r;
        return t.Ease();
    }
    static Vector3 Spline(KTween& t, float fract) { return t.Interpolate(fract); }
    static Vector3 Euler(Quaternion q) { return KTweenManager::GetEulerAnglesFromQuaternion(q); }
};

namespace {

using E = KTweenEaseType;
constexpr float kFrame = 1.0f / 60.0f;
const E kMix[] = {E::LINEAR,        E::EASE_OUT_QUAD, E::EASE_IN_OUT_CUBIC, E::EASE_IN_SINE,
                  E::EASE_OUT_EXPO, E::EASE_IN_BACK,  E::EASE_OUT_BOUNCE,   E::EASE_OUT_ELASTIC};

// ---- Targets shared by the engine and the floor ------------------------------------------------

struct Targets {
    explicit Targets(int count) {
        Log::SetEchoToStderr(false);
        for (int i = 0; i < count; ++i) {
            SceneObject* object = world.CreateObject("target" + std::to_string(i));
            if (i % 2 == 0)
                transforms.push_back(&object->GetTransform());
            else
                graphics.push_back(object->AddBehaviour<Graphic>());
        }
    }
    World world;
    std::vector<Transform*> transforms;
    std::vector<Graphic*> graphics;
};

Vector3 From(int i) {
    return {0.0f, static_cast<float>(i % 7), 0.0f};
}
Vector3 To(int i) {
    return {1.0f + static_cast<float>(i % 5), 2.0f, 3.0f};
}
float Length(int i) {
    return 1.0f + static_cast<float>(i % 3);
}

// ---- The engine ---------------------------------------------------------------------------------

void BM_KTweenPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(count);
    if (count != KTweenManager::kDefaultMaxKTweens) KTweenManager::Initialize(count);
    for (int i = 0; i < count; ++i) {
        KTween* tween = i % 2 == 0 ? KTweenManager::MoveLocalPosition(targets.transforms[i / 2], From(i),
                                                                      To(i), Length(i))
                                   : KTweenManager::UIColorCrossFade(targets.graphics[i / 2], {0, 0, 0, 1},
                                                                     {1, 0.5f, 0.25f, 1}, Length(i));
        tween->SetEaseType(kMix[i % 8])->SetLoopCount(0)->SetPingPong(true);
    }
    Time::BeginFrame(kFrame);
    KTweenInspector::Pass();
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        Time::BeginFrame(kFrame);
        KTweenInspector::Pass();
    }
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
    // Shown in ns: seconds per tween scaled by 1e9.
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    KTweenManager::Shutdown();
}

// ---- The floor: the same eased values into the same targets, with nothing else -------------------

inline float EaseFloor(E type, float s, float e, float r) {
    const float d = e - s;
    switch (type) {
        case E::EASE_OUT_QUAD:
            return s - d * r * (r - 2.0f);
        case E::EASE_IN_OUT_CUBIC: {
            const float t = r * 2.0f;
            if (t < 1.0f) return d / 2.0f * t * t * t + s;
            const float u = t - 2.0f;
            return d / 2.0f * (u * u * u + 2.0f) + s;
        }
        case E::EASE_IN_SINE:
            return -d * std::cos(r * 1.5707964f) + d + s;
        case E::EASE_OUT_EXPO:
            return d * (1.0f - std::exp2(-10.0f * r)) + s;
        case E::EASE_IN_BACK:
            return d * r * r * (2.70158f * r - 1.70158f) + s;
        case E::EASE_OUT_BOUNCE: {
            float b;
            if (r < 0.36363637f) {
                b = 7.5625f * r * r;
            } else if (r < 0.72727275f) {
                const float u = r - 0.54545456f;
                b = 7.5625f * u * u + 0.75f;
            } else if (r < 0.90909094f) {
                const float u = r - 0.8181818f;
                b = 7.5625f * u * u + 0.9375f;
            } else {
                const float u = r - 0.95454544f;
                b = 7.5625f * u * u + 0.984375f;
            }
            return d * b + s;
        }
        case E::EASE_OUT_ELASTIC:
            if (r == 0.0f) return s;
            if (r == 1.0f) return e;
            return d * std::exp2(-10.0f * r) * std::sin((r - 0.075f) * 6.2831855f / 0.3f) + d + s;
        default:
            return s + d * r;
    }
}

struct FloorTween {
    Transform* transform;
    Graphic* graphic;
    Vector3 from, to;
    E ease;
    float length, tick;
    float direction;
};

void BM_Floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(count);
    std::vector<FloorTween> tweens;
    for (int i = 0; i < count; ++i) {
        const bool moves = i % 2 == 0;
        tweens.push_back({moves ? targets.transforms[i / 2] : nullptr,
                          moves ? nullptr : targets.graphics[i / 2], moves ? From(i) : Vector3{0, 0, 0},
                          moves ? To(i) : Vector3{1, 0.5f, 0.25f}, kMix[i % 8], Length(i), 0.0f, 1.0f});
    }
    for (auto _ : state) {
        for (FloorTween& t : tweens) {
            t.tick += kFrame * t.direction;
            if (t.tick >= t.length) {
                t.tick = 2.0f * t.length - t.tick;
                t.direction = -1.0f;
            } else if (t.tick <= 0.0f) {
                t.tick = -t.tick;
                t.direction = 1.0f;
            }
            const float r = t.tick / t.length;
            const Vector3 v{EaseFloor(t.ease, t.from.x, t.to.x, r), EaseFloor(t.ease, t.from.y, t.to.y, r),
                            EaseFloor(t.ease, t.from.z, t.to.z, r)};
            if (t.transform)
                t.transform->localPosition = v;
            else
                t.graphic->color = {v.x, v.y, v.z, t.graphic->color.a};
        }
        benchmark::ClobberMemory();
    }
    // Shown in ns: seconds per tween scaled by 1e9.
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_KTweenPass)->Arg(100)->Arg(10000);
BENCHMARK(BM_Floor)->Arg(100)->Arg(10000);

// ---- The JavaScript peer, run under Node in the same run ---------------------------------------

double PeerNsPerTween(int count) {
    const std::string script = std::string(ARDENO_SOURCE_DIR) + "/bench/peers/tween_speed_peer.mjs";
    const std::string command = "node '" + script + "' " + std::to_string(count) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    const char* at = read ? std::strstr(line, "\"ns_per_tween\":") : nullptr;
    return at ? std::atof(at + std::strlen("\"ns_per_tween\":")) : -1;
}

// Keeps every run's ns per tween, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns/tween");
            if (it != run.counters.end()) nsPerTween[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> nsPerTween;
};

// ---- Values for the oracle comparison ------------------------------------------------------------

const char* const kEaseNames[] = {"NOT_USED",          "LINEAR",
                                  "EASE_OUT_QUAD",     "EASE_IN_QUAD",
                                  "EASE_IN_OUT_QUAD",  "EASE_IN_CUBIC",
                                  "EASE_OUT_CUBIC",    "EASE_IN_OUT_CUBIC",
                                  "EASE_IN_QUART",     "EASE_OUT_QUART",
                                  "EASE_IN_OUT_QUART", "EASE_IN_QUINT",
                                  "EASE_OUT_QUINT",    "EASE_IN_OUT_QUINT",
                                  "EASE_IN_SINE",      "EASE_OUT_SINE",
                                  "EASE_IN_OUT_SINE",  "EASE_IN_EXPO",
                                  "EASE_OUT_EXPO",     "EASE_IN_OUT_EXPO",
                                  "EASE_IN_CIRC",      "EASE_OUT_CIRC",
                                  "EASE_IN_OUT_CIRC",  "EASE_IN_BOUNCE",
                                  "EASE_OUT_BOUNCE",   "EASE_IN_OUT_BOUNCE",
                                  "EASE_IN_BACK",      "EASE_OUT_BACK",
                                  "EASE_IN_OUT_BACK",  "EASE_IN_ELASTIC",
                                  "EASE_OUT_ELASTIC",  "EASE_IN_OUT_ELASTIC",
                                  "EASE_SPRING"};

void DumpPath(const char* name, bool closed, std::vector<Vector3> values, bool& first) {
    KTween tween;
    tween.Initialize(values, 1.0f, false, true, KTweenActionType::NONE);
    std::printf("%s{\"name\":\"%s\",\"closed\":%s,\"values\":[", first ? "" : ",", name,
                closed ? "true" : "false");
    for (size_t i = 0; i < values.size(); ++i)
        std::printf("%s[%.9g,%.9g,%.9g]", i ? "," : "", values[i].x, values[i].y, values[i].z);
    std::printf("],\"samples\":[");
    for (int i = 0; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        const Vector3 p = KTweenInspector::Spline(tween, t);
        std::printf("%s[%.9g,%.9g,%.9g,%.9g]", i ? "," : "", t, p.x, p.y, p.z);
    }
    std::printf("]}");
    first = false;
}

void DumpValues() {
    std::printf("{\"eases\":{");
    for (int type = 2; type <= 32; ++type) {
        std::printf("%s\"%s\":[", type > 2 ? "," : "", kEaseNames[type]);
        for (int i = 0; i <= 100; ++i) {
            const float r = static_cast<float>(i) / 100.0f;
            std::printf("%s[%.9g,%.9g]", i ? "," : "", r, KTweenInspector::EaseAt(static_cast<E>(type), r).x);
        }
        std::printf("]");
    }
    std::printf("},\"paths\":[");
    bool first = true;
    DumpPath("two-value", false, {{1, 2, 3}, {5, -2, 0}}, first);
    DumpPath("open", false, {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {-3, 4, 8}, {2, 2, 2}}, first);
    DumpPath("closed", true, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, first);
    std::printf("],\"eulers\":[");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pitch(-80.0f, 80.0f), angle(-180.0f, 180.0f);
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = Quaternion::Euler(pitch(random), angle(random), angle(random));
        const Vector3 e = KTweenInspector::Euler(q);
        std::printf("%s[%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g]", i ? "," : "", q.x, q.y, q.z, q.w, e.x, e.y,
                    e.z);
    }
    std::printf("]}\n");
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    using namespace ardeno;
    if (argc > 1 && std::strcmp(argv[1], "--dump-values") == 0) {
        DumpValues();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (int count : {100, 10000}) {
        const std::string n = std::to_string(count);
        const auto ours = reporter.nsPerTween.find("BM_KTweenPass/" + n);
        const auto floor = reporter.nsPerTween.find("BM_Floor/" + n);
        if (ours == reporter.nsPerTween.end()) continue;
        std::printf("%5d tweens: engine %.2f ns per tween update", count, ours->second);
        if (floor != reporter.nsPerTween.end())
            std::printf(", floor %.2f ns: %.2fx the floor (goal at most 2x)", floor->second,
                        ours->second / floor->second);
        const double peer = PeerNsPerTween(count);
        if (peer > 0)
            std::printf("; JavaScript peer %.2f ns: %.1fx faster (goal at least 15x)", peer,
                        peer / ours->second);
        else
            std::printf("; JavaScript peer not run (node or bench/peers/node_modules missing)");
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
