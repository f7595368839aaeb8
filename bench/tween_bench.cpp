// Speed of the tween manager's per-frame pass (100 tweens in the default pool, 10,000 in a larger
// one; mixed ease types; half write local positions of transforms, half colours of UI graphics),
// against a hand-written loop computing the same eased values into the same targets (the floor)
// and a JavaScript tween engine under Node (bench/peers), measured in the same run and reported as
// ratios, with the allocations counted per frame. `--dump-values` instead prints the engine's
// easing, spline and Euler values as JSON for bench/peers/compare_tween_oracles.mjs;
// `--dump-frames` prints what the pass writes over many frames (see DumpFrames).
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Gives the benchmarks and dumps one place to reach the engine's inner steps: the pass over all
// tweens, the easing of a single tween, the spline and the quaternion conversion.
struct KTweenInspector {
    static void Pass() { KTweenManager::RunPass(); }
    // Eases from 0 to 1 on x alone, so the x of the result is the curve's value at r. The ratio is
    // written straight into the tween, so neither the clock nor a pass takes part.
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
// The engine gets this step through Time::BeginFrame and the floor adds it directly, so both
// advance equally per frame.
constexpr float kFrame = 1.0f / 60.0f;
// Indexed by i % 8 while the kind of target alternates with i % 2, so the entries at even
// positions (linear, in-out cubic, out expo, out bounce) drive transforms and those at odd
// positions drive graphics.
const E kMix[] = {E::LINEAR,        E::EASE_OUT_QUAD, E::EASE_IN_OUT_CUBIC, E::EASE_IN_SINE,
                  E::EASE_OUT_EXPO, E::EASE_IN_BACK,  E::EASE_OUT_BOUNCE,   E::EASE_OUT_ELASTIC};

// ---- Targets shared by the engine and the floor ------------------------------------------------

struct Targets {
    // Even objects give a transform and odd ones a graphic, so 100 objects make 50 of each, and
    // the target for number i sits at i / 2 in its own vector.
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
    // The vectors hold plain pointers to objects made by this world, so they are valid only while
    // it lives. Tweens on them must be shut down before it goes.
    World world;
    std::vector<Transform*> transforms;
    std::vector<Graphic*> graphics;
};

// The start, end and length repeat every 7, 5 and 3 tweens, which keeps neighbours from doing
// identical work. Tween 8, for example, goes from (0, 1, 0) to (4, 2, 3) in 3 seconds.
Vector3 From(int i) {
    return {0.0f, static_cast<float>(i % 7), 0.0f};
}
Vector3 To(int i) {
    return {1.0f + static_cast<float>(i % 5), 2.0f, 3.0f};
}
// Lengths of 1, 2 and 3 seconds make the tweens turn round after about 60, 120 and 180 frames, not
// all in the same one.
float Length(int i) {
    return 1.0f + static_cast<float>(i % 3);
}

// ---- The engine ---------------------------------------------------------------------------------

// Tween i drives target base + i / 2 of its kind.
void StartEngine(Targets& targets, int count, int base = 0) {
    // With the default count the manager is left to its own pool, so that run measures the default
    // set-up; another count asks for a pool of exactly that size.
    if (count != KTweenManager::kDefaultMaxKTweens) KTweenManager::Initialize(count);
    for (int i = 0; i < count; ++i) {
        KTween* tween = i % 2 == 0
                            ? KTweenManager::MoveLocalPosition(targets.transforms[base + i / 2], From(i),
                                                               To(i), Length(i))
                            : KTweenManager::UIColorCrossFade(targets.graphics[base + i / 2], {0, 0, 0, 1},
                                                              {1, 0.5f, 0.25f, 1}, Length(i));
        // Loop count 0 with ping-pong keeps every tween going back and forth however many frames
        // are run, so each measured pass has the full count to update. The floor turns its tweens
        // in the same way.
        tween->SetEaseType(kMix[i % 8])->SetLoopCount(0)->SetPingPong(true);
    }
}

// Measures one engine pass per iteration, after a first pass outside the loop so that its one-time
// work is not counted. The time is reported per tween: a pass of 2 µs over 100 tweens shows as 20
// ns.
void BM_KTweenPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(count);
    StartEngine(targets, count);
    Time::BeginFrame(kFrame);
    KTweenInspector::Pass();
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        // The pass takes its time step from Time, so the frame has to begin first.
        Time::BeginFrame(kFrame);
        KTweenInspector::Pass();
    }
    // Averages whatever the process allocated between the two readings over the iterations, so a
    // single late allocation shows as a small fraction, not as zero.
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
    // Shown in ns: seconds per tween scaled by 1e9.
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Runs while the targets still exist, since the tweens point at objects in their world.
    KTweenManager::Shutdown();
}

// ---- The floor: the same eased values into the same targets, with nothing else -------------------

// Like the engine, the terms that depend only on the ratio (sines, powers, the bounce shape) are
// computed once per tween, then applied to each component.
template <typename F>
inline Vector3 PerComponent(Vector3 s, Vector3 e, F f) {
    return {f(s.x, e.x), f(s.y, e.y), f(s.z, e.z)};
}

inline float BounceFloor(float r) {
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

// Has a case for each ease in kMix except linear, which falls to the default. An ease added to
// kMix without a case here would run as linear and show up in the deviation check.
inline Vector3 EaseFloor(E type, Vector3 s, Vector3 e, float r) {
    switch (type) {
        case E::EASE_OUT_QUAD:
            return PerComponent(s, e, [r](float a, float b) { return a - (b - a) * r * (r - 2.0f); });
        // The ratio is doubled and each half has its own cubic, the second one shifted to end at
        // the target. At r = 0.75, t is 1.5 and u is -0.5, which gives (-0.125 + 2) / 2 = 0.9375
        // of the way.
        case E::EASE_IN_OUT_CUBIC: {
            const float t = r * 2.0f;
            if (t < 1.0f)
                return PerComponent(s, e, [t](float a, float b) { return (b - a) / 2.0f * t * t * t + a; });
            const float u = t - 2.0f;
            return PerComponent(s, e,
                                [u](float a, float b) { return (b - a) / 2.0f * (u * u * u + 2.0f) + a; });
        }
        // The cosine falls from 1 to 0 over the quarter turn: at r = 0 the two differences cancel
        // and leave the start, at r = 1 only the end remains.
        case E::EASE_IN_SINE: {
            const float c = std::cos(r * 1.5707964f);
            return PerComponent(s, e, [c](float a, float b) { return -(b - a) * c + (b - a) + a; });
        }
        // At r = 1 the power is still 2^-10, so the curve stops about a thousandth of the way
        // short of the end.
        case E::EASE_OUT_EXPO: {
            const float p = std::exp2(-10.0f * r);
            return PerComponent(s, e, [p](float a, float b) { return (b - a) * (1.0f - p) + a; });
        }
        // Goes below the start before it rises: at r = 0.25 it is at about -0.064 of the way, so a
        // colour starting at 0 becomes slightly negative for a while.
        case E::EASE_IN_BACK:
            return PerComponent(
                s, e, [r](float a, float b) { return (b - a) * r * r * (2.70158f * r - 1.70158f) + a; });
        case E::EASE_OUT_BOUNCE: {
            const float k = BounceFloor(r);
            return PerComponent(s, e, [k](float a, float b) { return (b - a) * k + a; });
        }
        case E::EASE_OUT_ELASTIC: {
            // The two ends are handled apart from the formula. At r = 1 the remaining swing, 2^-10
            // times a sine of 0.5, would leave the value about 0.0005 of the way past the end.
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

// Exactly one of transform and graphic is set, and it decides where the value goes. tick is the
// position in seconds between 0 and length, and direction is 1 on the way out and -1 on the way
// back.
struct FloorTween {
    Transform* transform;
    Graphic* graphic;
    Vector3 from, to;
    E ease;
    float length, tick;
    float direction;
};

// Builds the counterpart of StartEngine: the same i gets the same ends, length and ease, and base
// shifts both kinds of target alike. A change to the values in one has to be made in the other.
std::vector<FloorTween> StartFloor(Targets& targets, int count, int base = 0) {
    std::vector<FloorTween> tweens;
    for (int i = 0; i < count; ++i) {
        const bool moves = i % 2 == 0;
        // Colours travel as red, green and blue from black. Alpha is left out because the engine's
        // tween runs it from 1 to 1.
        tweens.push_back({moves ? targets.transforms[base + i / 2] : nullptr,
                          moves ? nullptr : targets.graphics[base + i / 2],
                          moves ? From(i) : Vector3{0, 0, 0}, moves ? To(i) : Vector3{1, 0.5f, 0.25f},
                          kMix[i % 8], Length(i), 0.0f, 1.0f});
    }
    return tweens;
}

// Advances every tween by one fixed step without reading Time, so it must be called once for each
// engine pass to stay level with it.
void FloorFrame(std::vector<FloorTween>& tweens) {
    for (FloorTween& t : tweens) {
        t.tick += kFrame * t.direction;
        // The part of the step beyond the end is folded back, not dropped: with length 1, a tick
        // of 1.01 becomes 0.99 going backwards. Below 0 the same happens, -0.01 becoming 0.01
        // going forwards. This needs steps shorter than the tween, which 1/60 against at least 1
        // second meets.
        if (t.tick >= t.length) {
            t.tick = 2.0f * t.length - t.tick;
            t.direction = -1.0f;
        } else if (t.tick <= 0.0f) {
            t.tick = -t.tick;
            t.direction = 1.0f;
        }
        const float r = t.tick / t.length;
        const Vector3 v = EaseFloor(t.ease, t.from, t.to, r);
        // Only the colour's first three components are replaced; the target's own alpha is read
        // back and kept.
        if (t.transform)
            t.transform->localPosition = v;
        else
            t.graphic->color = {v.x, v.y, v.z, t.graphic->color.a};
    }
}

void BM_Floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Targets targets(count);
    std::vector<FloorTween> tweens = StartFloor(targets, count);
    for (auto _ : state) {
        FloorFrame(tweens);
        // Makes the compiler assume that the written values are read, so the stores of each frame
        // are really carried out.
        benchmark::ClobberMemory();
    }
    // Shown in ns: seconds per tween scaled by 1e9.
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor is a fair floor only if it does the engine's work: after the same frames (several
// turns of every tween) both must have written the same values into the same kind of targets.
// Returns the largest difference seen.
float FloorDeviation() {
    // 500 frames are about 8.3 seconds, so even the 3-second tweens turn round twice and both
    // directions are compared.
    constexpr int kCount = 100;
    constexpr int kFrames = 500;
    // One world holds both sets of targets: the engine's first, the floor's after them.
    Targets targets(2 * kCount);
    // Twice the count gives 100 transforms and 100 graphics. The engine uses 0 to 49 of each and
    // the floor 50 to 99, so target i is compared with target 50 + i.
    const size_t half = static_cast<size_t>(kCount / 2);
    StartEngine(targets, kCount);
    std::vector<FloorTween> floor = StartFloor(targets, kCount, kCount / 2);
    float deviation = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Both sides take exactly one step before the comparison; comparing between the two would
        // measure a whole frame of movement.
        Time::BeginFrame(kFrame);
        KTweenInspector::Pass();
        FloorFrame(floor);
        for (size_t i = 0; i < half; ++i) {
            const Vector3 d =
                targets.transforms[i]->localPosition - targets.transforms[half + i]->localPosition;
            deviation = std::max({deviation, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
            // Alpha is compared too, although the floor never writes it. The two agree only
            // because a new graphic's alpha matches the 1 that the engine writes.
            const Color a = targets.graphics[i]->color, b = targets.graphics[half + i]->color;
            deviation = std::max({deviation, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b),
                                  std::fabs(a.a - b.a)});
        }
    }
    KTweenManager::Shutdown();
    return deviation;
}

// The argument becomes part of the name, as in "BM_KTweenPass/100", and main looks the figures up
// by that text. Other sizes here need the same sizes in main's list.
BENCHMARK(BM_KTweenPass)->Arg(100)->Arg(10000);
BENCHMARK(BM_Floor)->Arg(100)->Arg(10000);

// ---- The JavaScript peer, run under Node in the same run ---------------------------------------

double PeerNsPerTween(int count) {
    // Returns -1 when the pipe cannot be opened, nothing is printed or the key is absent. A
    // missing node also ends there, because its error message is discarded and no line arrives.
    const std::string script = std::string(ARDENO_SOURCE_DIR) + "/bench/peers/tween_speed_peer.mjs";
    const std::string command = "node '" + script + "' " + std::to_string(count) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // Searches the first output line for the key and reads the number behind it, so a line with
    // "ns_per_tween":250.5 gives 250.5. Text that is not a number gives 0, which the caller drops
    // along with the negative values.
    const char* at = read ? std::strstr(line, "\"ns_per_tween\":") : nullptr;
    return at ? std::atof(at + std::strlen("\"ns_per_tween\":")) : -1;
}

// Keeps every run's ns per tween, to print the ratios after the table: the median of the
// repetitions when the run is repeated (--benchmark_repetitions), the single run's figure otherwise.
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

// Builds a tween over the points and prints them with samples of its curve. closed goes only into
// the output: the path itself is closed by repeating its first point at the end. first suppresses
// the comma before the first path and is cleared here for the next call.
void DumpPath(const char* name, bool closed, std::vector<Vector3> values, bool& first) {
    KTween tween;
    tween.Initialize(values, 1.0f, false, true, KTweenActionType::NONE);
    std::printf("%s{\"name\":\"%s\",\"closed\":%s,\"values\":[", first ? "" : ",", name,
                closed ? "true" : "false");
    for (size_t i = 0; i < values.size(); ++i)
        std::printf("%s[%.9g,%.9g,%.9g]", i ? "," : "", values[i].x, values[i].y, values[i].z);
    std::printf("],\"samples\":[");
    // Both ends are included: 51 samples from 0 to 1 in steps of 0.02.
    for (int i = 0; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        const Vector3 p = KTweenInspector::Spline(tween, t);
        // Nine significant digits are enough to get the exact float back from the text.
        std::printf("%s[%.9g,%.9g,%.9g,%.9g]", i ? "," : "", t, p.x, p.y, p.z);
    }
    std::printf("]}");
    first = false;
}

void DumpValues() {
    std::printf("{\"eases\":{");
    // The number is both the ease's enum value and its index in kEaseNames, so the names must keep
    // the enum's order. The loop starts after the first two entries.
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
    // A fixed seed, so repeated runs of one build print the same rotations.
    std::mt19937 random(7);
    // Pitch stays 10 degrees away from straight up and down, where different Euler angles describe
    // the same rotation and a comparison by angles would be meaningless.
    std::uniform_real_distribution<float> pitch(-80.0f, 80.0f), angle(-180.0f, 180.0f);
    for (int i = 0; i < 200; ++i) {
        // The quaternion is printed next to the angles computed from it, so the reader of the
        // output does not depend on the angles drawn here.
        const Quaternion q = Quaternion::Euler(pitch(random), angle(random), angle(random));
        const Vector3 e = KTweenInspector::Euler(q);
        std::printf("%s[%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g]", i ? "," : "", q.x, q.y, q.z, q.w, e.x, e.y,
                    e.z);
    }
    std::printf("]}\n");
}

// ---- Written values over many frames, for before/after comparisons of the pass ----------------

// Every ease type with every action type, each tween with its own mix of ping-pong, loops, delays,
// time scale, orientation, multi-point values, callbacks, pausing and destroyed targets. Prints per
// frame one hash of every target's bytes, and one line per callback with its argument's bytes:
// two builds of the engine write the same values exactly when their outputs are equal.
struct FrameDump {
    // Carried on from one value to the next, so it depends on the order of the values as well as
    // on their bytes.
    uint64_t hash = 1469598103934665603ull;
    void Add(const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& value) {
        // Hashes the bytes, not the number, so 0.0 and -0.0 count as different. T must have no
        // padding, whose bytes would be arbitrary.
        Add(&value, sizeof value);
    }
};

// Prints bytes in memory order in groups of four, so on a little-endian machine a float of 1 for
// tween 7 reads "update1 7 0000803f". An event without an argument passes null and size 0 and
// prints only its name and number.
void Event(const char* what, int tween, const void* bytes, size_t size) {
    std::printf("  %s %d", what, tween);
    for (size_t i = 0; i < size; ++i)
        std::printf("%s%02x", i % 4 ? "" : " ", static_cast<const unsigned char*>(bytes)[i]);
    std::printf("\n");
}

// Derives everything from k, so the same k starts the same tween in each build. k % 13 selects the
// action and the other remainders the values, the length and the form. For k = 5 that is action 5
// with several values and a length of 0.9 seconds.
KTween* StartDumped(int k, SceneObject* object, AudioSource* audio, SpriteRenderer* sprite,
                    RectTransform* rect, Graphic* graphic) {
    using A = KTweenActionType;
    Transform* transform = &object->GetTransform();
    const float f = 0.1f * static_cast<float>(k % 9), g = 1.0f + 0.3f * static_cast<float>(k % 4);
    const Vector3 from{f, -f, 2 * f}, to{g, 3 * g, -g};
    const Color cFrom{f, 0.2f, 0.4f, 1}, cTo{g, 0.5f, 0.1f, 0.5f};
    std::vector<Vector3> points{from, to, {g, -1, 5}, {0, 2 * f, 1}};
    const float floats[] = {f, g, 0.5f, -g};
    const Vector2 planar[] = {{f, 1}, {g, -2}, {3, f}};
    const Color colours[] = {cFrom, cTo, {1, 1, 0, 0.2f}};
    // A quarter of the tweens go through a list of values and not just from one to another. Since
    // 4 and 13 share no factor, each action gets both forms within 52 tweens.
    const bool many = k % 4 == 1;
    const float length = 0.4f + 0.1f * static_cast<float>(k % 6);
    switch (static_cast<A>(k % 13)) {
        case A::AUDIO_VOLUME:
            return many ? KTweenManager::AudioVolumeInValues(audio, floats, length)
                        : KTweenManager::AudioVolume(audio, f, g, length);
        case A::TRANSFORM_POSITION:
            return many ? KTweenManager::MovePositionInPaths(transform, points, length)
                        : KTweenManager::MovePosition(transform, from, to, length);
        case A::TRANSFORM_POSITION_LOCAL:
            return many ? KTweenManager::MoveLocalPositionInPaths(transform, points, length)
                        : KTweenManager::MoveLocalPosition(transform, from, to, length);
        case A::TRANSFORM_ROTATION:
            // The small vectors are scaled up to real turns, so a component of 1.3 ends at 130
            // degrees. The list form uses the points as they are and makes small turns.
            return many ? KTweenManager::RotateEulerAnglesInValues(transform, points, length)
                        : KTweenManager::RotateEulerAngles(transform, from * 90, to * 100, length);
        case A::TRANSFORM_ROTATION_LOCAL:
            return many ? KTweenManager::RotateLocalEulerAnglesInValues(transform, points, length)
                        : KTweenManager::RotateLocalEulerAngles(transform, from * 90, to * 100, length);
        case A::TRANSFORM_SCALE_LOCAL:
            return many ? KTweenManager::ScaleLocalScaleInValues(transform, points, length)
                        : KTweenManager::ScaleLocalScale(transform, from, to, length);
        case A::ALPHA_SPRITE:
            return many ? KTweenManager::SpriteRendererAlphaCrossFadeInValues(sprite, floats, length)
                        : KTweenManager::SpriteRendererAlphaCrossFade(sprite, f, g, length);
        case A::COLOR_SPRITE:
            return many ? KTweenManager::SpriteRendererColorCrossFadeInValues(sprite, colours, length)
                        : KTweenManager::SpriteRendererColorCrossFade(sprite, cFrom, cTo, length);
        case A::TRANSFORM_ANCHORED_POSITION:
            return many ? KTweenManager::MoveAnchoredPositionInPaths(rect, planar, length)
                        : KTweenManager::MoveAnchoredPosition(rect, {f, 1}, {g, -2}, length);
        case A::TRANSFORM_ANCHORED_POSITION_3D:
            return many ? KTweenManager::MoveAnchoredPosition3DInPaths(rect, points, length)
                        : KTweenManager::MoveAnchoredPosition3D(rect, from, to, length);
        case A::COLOR_UI:
            return many ? KTweenManager::UIColorCrossFadeInValues(graphic, colours, length)
                        : KTweenManager::UIColorCrossFade(graphic, cFrom, cTo, length);
        case A::ALPHA_UI:
            return many ? KTweenManager::UIAlphaCrossFadeInValues(graphic, floats, length)
                        : KTweenManager::UIAlphaCrossFade(graphic, f, g, length);
        // Actions without a case run as plain value tweens, with no target to write to. They
        // appear in the output through their callbacks alone.
        default:
            return many ? KTweenManager::ValuesFromTo(points, length)
                        : KTweenManager::ValueFromTo(from, to, length);
    }
}

void DumpFrames() {
    // Each pair of ease and action occurs once among the 468 tweens: k / 13 is the ease and k % 13
    // the action, so tween 100 has ease 7 and action 9.
    constexpr int kEases = 36, kActions = 13, kTweens = kEases * kActions, kFrames = 900;
    Log::SetEchoToStderr(false);
    World world;
    KTweenManager::Initialize(1000);
    Time::Reset();
    // A scale other than 1 makes the tweens that ignore it, every fourth one, move at a visibly
    // different rate from the rest.
    Time::SetTimeScale(0.7f);
    std::vector<SceneObject*> objects;
    std::vector<KTween*> tweens;
    for (int k = 0; k < kTweens; ++k) {
        SceneObject* object = world.CreateObject("dumped" + std::to_string(k));
        // Every third object hangs under an earlier one, so that world and local values can
        // differ; object 9 goes under object 4. k / 2 is below k for every k above 0, so the
        // parent already exists.
        if (k % 3 == 0 && k > 0) object->GetTransform().SetParent(&objects[k / 2]->GetTransform(), false);
        objects.push_back(object);
        // Every object gets all the components, whichever of them its tween drives, so a write to
        // the wrong one changes the hash too.
        KTween* t = StartDumped(k, object, object->AddBehaviour<AudioSource>(),
                                object->AddBehaviour<SpriteRenderer>(), object->AddBehaviour<RectTransform>(),
                                object->AddBehaviour<Graphic>());
        // The loop count is 0 for every third tween and 1 or 2 for the others.
        t->SetEaseType(static_cast<E>(k / kActions))
            ->SetPingPong(k % 2 == 1)
            ->SetLoopCount(k % 3 == 0 ? 0u : k % 3 + 0u);
        // From here on each option has its own period, so the options meet in many combinations.
        // The delay is 0, 0.05, 0.1 or 0.15 seconds.
        if (k % 5 == 0) t->SetDelay(0.05f * static_cast<float>(k % 4));
        if (k % 7 == 0) t->SetUseDelayOnLoop(true);
        if (k % 8 == 3) t->SetUseDelayOnPingPong(true);
        if (k % 4 == 0) t->SetIgnoreTimeScale(true);
        if (k % 6 == 0) t->SetOrientToPath(true);
        if (k % 10 == 9) t->SetAutoDispose(false);
        // Hands over the previous object, not the tween's own. The first k to get here is 4, so k
        // - 1 is a valid index.
        if (k % 11 == 4) t->SetAutoDispose(objects[k - 1]);
        // The callbacks capture k by value because they run in later frames, after this loop has
        // ended.
        if (k % 5 == 1) t->SetOnUpdateVector3([k](Vector3 v) { Event("update3", k, &v, sizeof v); });
        if (k % 5 == 2) t->SetOnUpdateFloat([k](float v) { Event("update1", k, &v, sizeof v); });
        if (k % 5 == 3) t->SetOnUpdateVector2([k](Vector2 v) { Event("update2", k, &v, sizeof v); });
        t->SetOnFinish([k] { Event("finish", k, nullptr, 0); });
        t->OnStartLoop([k](uint32_t n) { Event("loop", k, &n, sizeof n); });
        t->OnStartPingPong([k](int32_t d) { Event("pingpong", k, &d, sizeof d); });
        tweens.push_back(t);
    }
    // Within a frame the changes come first, then the clock, the pass and the hash, so a pause or
    // a destroyed target already affects the hash of its own frame.
    for (int frame = 0; frame < kFrames; ++frame) {
        std::printf("frame %d\n", frame);
        // 37 shares no factor with 468, so the frames visit every tween before one comes round
        // again. The pause in frame 7 hits tween 259 and the resume in frame 31 hits tween 211, so
        // tweens that are not paused get resumed too.
        const int k = (frame * 37) % kTweens;
        if (frame % 50 == 7) tweens[k]->Pause();
        if (frame % 50 == 31) tweens[k]->Resume();
        if (frame % 90 == 45 && !objects[k]->IsDestroyed()) world.Destroy(objects[k]);
        // Destroys the behaviours but not the object, so a tween can lose its component while the
        // object stays.
        if (frame % 70 == 20)
            for (Behaviour* b : objects[(k + 3) % kTweens]->GetBehaviours<Behaviour>()) world.Destroy(b);
        // Alternates the argument: true in frame 60, false in frame 180, true again in frame 300.
        if (frame % 120 == 60) tweens[(k + 5) % kTweens]->Restart(frame % 240 == 60);
        // Most steps are 1/60 second. Frames 13, 110 and so on take half a second, longer than the
        // shortest tween of 0.4, and frames 5, 94 and so on take none at all.
        Time::BeginFrame(frame % 97 == 13 ? 0.5f : frame % 89 == 5 ? 0.0f : kFrame);
        KTweenInspector::Pass();
        FrameDump dump;
        for (SceneObject* object : objects) {
            // Destroyed objects drop out of the hash, so the frame in which one disappears matters
            // as well.
            if (object->IsDestroyed()) continue;
            const Transform& t = object->GetTransform();
            dump.Add(t.localPosition);
            dump.Add(t.localRotation);
            dump.Add(t.localScale);
            // The components are looked up anew each frame, since an earlier frame may have
            // destroyed them; a missing one adds nothing.
            if (const auto* a = object->GetBehaviour<AudioSource>()) dump.Add(a->volume);
            if (const auto* s = object->GetBehaviour<SpriteRenderer>()) dump.Add(s->color);
            if (const auto* r = object->GetBehaviour<RectTransform>()) dump.Add(r->anchoredPosition);
            if (const auto* g = object->GetBehaviour<Graphic>()) dump.Add(g->color);
        }
        std::printf("  %016llx\n", static_cast<unsigned long long>(dump.hash));
    }
    // Comes before the world goes out of scope, because the tweens still point at its objects.
    KTweenManager::Shutdown();
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    using namespace ardeno;
    // The dump modes count only as the first argument and return before the benchmark library
    // starts, so their output holds nothing else.
    if (argc > 1 && std::strcmp(argv[1], "--dump-values") == 0) {
        DumpValues();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--dump-frames") == 0) {
        DumpFrames();
        return 0;
    }
    // --peer_runs=N runs the JavaScript peer N times per size and takes the median.
    int peerRuns = 1;
    // The flag is taken out of argv before the library parses the rest: the later arguments move
    // down one place and argc shrinks. Only its first occurrence is handled.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--peer_runs=", 12) == 0) {
            // Text that is not a number reads as 0 and is raised to 1.
            peerRuns = std::max(1, std::atoi(argv[i] + 12));
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Runs after the measurements, whatever filter was given. A deviation above 0.001 is only
    // printed; the exit status stays 0.
    const float deviation = FloorDeviation();
    std::printf("floor check: engine and floor wrote values within %.2g of each other over 500 frames%s\n",
                deviation, deviation <= 1e-3f ? "" : " (TOO FAR: the floor does not do the engine's work)");
    for (int count : {100, 10000}) {
        const std::string n = std::to_string(count);
        const double ours = reporter.NsPerTween("BM_KTweenPass/" + n);
        const double floor = reporter.NsPerTween("BM_Floor/" + n);
        // A size that was filtered out prints no line, and its peer is not started either.
        if (ours < 0) continue;
        std::printf("%5d tweens: engine %.2f ns per tween update", count, ours);
        // Left out when the floor did not run. An engine at 30 ns against a floor of 20 ns prints
        // 1.50x.
        if (floor > 0) std::printf(", floor %.2f ns: %.2fx the floor (goal at most 2x)", floor, ours / floor);
        std::vector<double> peers;
        for (int i = 0; i < peerRuns; ++i)
            if (const double peer = PeerNsPerTween(count); peer > 0) peers.push_back(peer);
        // Failed peer runs were dropped above, so the median covers the successful ones. With none
        // left, the line still prints the engine's figures. A peer at 600 ns against 30 ns prints
        // 20.0x.
        if (!peers.empty()) {
            const double peer = RatioReporter::Median(peers);
            std::printf("; JavaScript peer %.2f ns: %.1fx faster (goal at least 15x)", peer, peer / ours);
        } else {
            std::printf("; JavaScript peer not run (node or bench/peers/node_modules missing)");
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
