// The tween benchmark's value dumps (see tween_dumps.h): every ease, three splines and 200
// quaternion conversions as JSON; and every ease type with every action type over 900 frames of
// ping-pong, loops, delays, time scale, orientation, multi-point values, callbacks, pausing and
// destroyed targets, one hash of every target's bytes per frame.
#include "tween_dumps.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "tween_inspector.h"

namespace ardeno::tween_dumps {
namespace {

using E = KTweenEaseType;
// Length of an ordinary frame in seconds. DumpFrames swaps in 0.5 or 0 on some frames.
constexpr float kFrame = 1.0f / 60.0f;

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

// Writes one path as a JSON object: its control values, then 51 points sampled from a tween that
// is initialised directly rather than started through the manager. The closed flag is only
// printed, so a closed path has to repeat its first value at the end. The caller shares one first
// flag across its calls; it holds back the comma before the first object and is cleared here.
void DumpPath(const char* name, bool closed, std::vector<Vector3> values, bool& first) {
    KTween tween;
    tween.Initialize(values, 1.0f, false, true, KTweenActionType::NONE);
    std::printf("%s{\"name\":\"%s\",\"closed\":%s,\"values\":[", first ? "" : ",", name,
                closed ? "true" : "false");
    // Nine significant digits are enough for a float to read back to exactly the same value, so
    // the comparison loses nothing to the text form.
    for (size_t i = 0; i < values.size(); ++i)
        std::printf("%s[%.9g,%.9g,%.9g]", i ? "," : "", values[i].x, values[i].y, values[i].z);
    std::printf("],\"samples\":[");
    // Both ends are sampled: i = 0 gives t = 0, i = 25 gives 0.5 and i = 50 gives 1.
    for (int i = 0; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        const Vector3 p = KTweenInspector::Spline(tween, t);
        std::printf("%s[%.9g,%.9g,%.9g,%.9g]", i ? "," : "", t, p.x, p.y, p.z);
    }
    std::printf("]}");
    first = false;
}

}  // namespace

// Prints a single JSON object with the keys eases, paths and eulers. Commas are written by hand
// before each element but the first, so a new section must do the same to keep the output
// parseable.
void DumpValues() {
    std::printf("{\"eases\":{");
    // The number serves both as index into kEaseNames and as enum value, so the table must stay in
    // the enum's order. Starting at 2 leaves out NOT_USED and LINEAR; 32, EASE_SPRING, is the
    // table's last entry, and a higher bound would read past it.
    for (int type = 2; type <= 32; ++type) {
        std::printf("%s\"%s\":[", type > 2 ? "," : "", kEaseNames[type]);
        for (int i = 0; i <= 100; ++i) {
            const float r = static_cast<float>(i) / 100.0f;
            // EaseAt eases from 0 to 1 along x alone, so x is the eased ratio itself.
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
    // The fixed seed makes a build draw the same rotations on every run. Each quaternion is
    // printed beside its Euler angles, so a reader checks the conversion against the printed input
    // and need not repeat the draw.
    std::mt19937 random(7);
    // Pitch stops at 80 degrees, short of the 90 where yaw and roll turn about the same axis and
    // no longer have a unique answer.
    std::uniform_real_distribution<float> pitch(-80.0f, 80.0f), angle(-180.0f, 180.0f);
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = Quaternion::Euler(pitch(random), angle(random), angle(random));
        const Vector3 e = KTweenInspector::Euler(q);
        std::printf("%s[%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g]", i ? "," : "", q.x, q.y, q.z, q.w, e.x, e.y,
                    e.z);
    }
    std::printf("]}\n");
}

namespace {

// ---- Written values over many frames, for before/after comparisons of the pass ----------------

// Every ease type with every action type, each tween with its own mix of ping-pong, loops, delays,
// time scale, orientation, multi-point values, callbacks, pausing and destroyed targets. Prints per
// frame one hash of every target's bytes, and one line per callback with its argument's bytes:
// two builds of the engine write the same values exactly when their outputs are equal.
struct FrameDump {
    uint64_t hash = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the result depends on the order of the
    // values as well as on their content. The unsigned product wraps on overflow, which is well
    // defined.
    void Add(const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    }
    // Hashes the value's memory as it stands, so T must hold no padding or pointers, which could
    // differ between equal states. 0.0f and -0.0f count as different.
    template <typename T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
};

// Prints the argument's bytes in memory order, in groups of four: on a little-endian machine a
// uint32_t of 2 appears as 02000000. With size 0 the pointer is never read, so finish passes null.
void Event(const char* what, int tween, const void* bytes, size_t size) {
    std::printf("  %s %d", what, tween);
    for (size_t i = 0; i < size; ++i)
        std::printf("%s%02x", i % 4 ? "" : " ", static_cast<const unsigned char*>(bytes)[i]);
    std::printf("\n");
}

// Starts tween k with the action type k % 13 and returns it for DumpFrames to configure.
// Everything is derived from k alone, so a given k describes the same tween in every run.
KTween* StartDumped(int k, SceneObject* object, AudioSource* audio, SpriteRenderer* sprite,
                    RectTransform* rect, Graphic* graphic) {
    using A = KTweenActionType;
    Transform* transform = &object->GetTransform();
    // For k = 10, f is 0.1 and g is 1.6, so the tween runs from (0.1, -0.1, 0.2) to (1.6, 4.8,
    // -1.6).
    const float f = 0.1f * static_cast<float>(k % 9), g = 1.0f + 0.3f * static_cast<float>(k % 4);
    const Vector3 from{f, -f, 2 * f}, to{g, 3 * g, -g};
    const Color cFrom{f, 0.2f, 0.4f, 1}, cTo{g, 0.5f, 0.1f, 0.5f};
    std::vector<Vector3> points{from, to, {g, -1, 5}, {0, 2 * f, 1}};
    const float floats[] = {f, g, 0.5f, -g};
    const Vector2 planar[] = {{f, 1}, {g, -2}, {3, f}};
    const Color colours[] = {cFrom, cTo, {1, 1, 0, 0.2f}};
    // 4 and 13 share no factor, so each action type gets its multi-value form once in every 52
    // tweens.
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
            return many ? KTweenManager::RotateEulerAnglesInValues(transform, points, length)
                        : KTweenManager::RotateEulerAngles(transform, from * 90, to * 100, length);
        // The two-value form scales its ends up to sizeable angles, while the multi-value form
        // uses the small points as degrees.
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
        default:
            return many ? KTweenManager::ValuesFromTo(points, length)
                        : KTweenManager::ValueFromTo(from, to, length);
    }
}

}  // namespace

// Builds 468 tweens, then drives them with scripted time steps and disturbances instead of the
// real clock, printing callbacks and one hash per frame.
void DumpFrames() {
    constexpr int kEases = 36, kActions = 13, kTweens = kEases * kActions, kFrames = 900;
    Log::SetEchoToStderr(false);
    World world;
    KTweenManager::Initialize(1000);
    Time::Reset();
    Time::SetTimeScale(0.7f);
    std::vector<SceneObject*> objects;
    std::vector<KTween*> tweens;
    for (int k = 0; k < kTweens; ++k) {
        SceneObject* object = world.CreateObject("dumped" + std::to_string(k));
        // k / 2 is below k for any k above 0, so the parent already exists: object 9 hangs under
        // object 4. Object 0 would have to be its own parent.
        if (k % 3 == 0 && k > 0) object->GetTransform().SetParent(&objects[k / 2]->GetTransform(), false);
        objects.push_back(object);
        KTween* t = StartDumped(k, object, object->AddBehaviour<AudioSource>(),
                                object->AddBehaviour<SpriteRenderer>(), object->AddBehaviour<RectTransform>(),
                                object->AddBehaviour<Graphic>());
        // Quotient and remainder by 13 pair each ease with each action once: k = 30 is ease 2 with
        // action 4.
        t->SetEaseType(static_cast<E>(k / kActions))
            ->SetPingPong(k % 2 == 1)
            ->SetLoopCount(k % 3 == 0 ? 0u : k % 3 + 0u);
        if (k % 5 == 0) t->SetDelay(0.05f * static_cast<float>(k % 4));
        if (k % 7 == 0) t->SetUseDelayOnLoop(true);
        if (k % 8 == 3) t->SetUseDelayOnPingPong(true);
        if (k % 4 == 0) t->SetIgnoreTimeScale(true);
        if (k % 6 == 0) t->SetOrientToPath(true);
        if (k % 10 == 9) t->SetAutoDispose(false);
        // Here k is at least 4, so k - 1 is valid. For k = 59 this call follows the one above, so
        // their order matters.
        if (k % 11 == 4) t->SetAutoDispose(objects[k - 1]);
        // The remainders 1, 2 and 3 give a tween at most one update callback. The lambdas copy k
        // because they run after this loop has ended.
        if (k % 5 == 1) t->SetOnUpdateVector3([k](Vector3 v) { Event("update3", k, &v, sizeof v); });
        if (k % 5 == 2) t->SetOnUpdateFloat([k](float v) { Event("update1", k, &v, sizeof v); });
        if (k % 5 == 3) t->SetOnUpdateVector2([k](Vector2 v) { Event("update2", k, &v, sizeof v); });
        t->SetOnFinish([k] { Event("finish", k, nullptr, 0); });
        t->OnStartLoop([k](uint32_t n) { Event("loop", k, &n, sizeof n); });
        t->OnStartPingPong([k](int32_t d) { Event("pingpong", k, &d, sizeof d); });
        tweens.push_back(t);
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        std::printf("frame %d\n", frame);
        // 37 shares no factor with 468, so 468 frames pass before an index repeats. Frame 7 picks
        // 259, frame 31 picks 211.
        const int k = (frame * 37) % kTweens;
        if (frame % 50 == 7) tweens[k]->Pause();
        if (frame % 50 == 31) tweens[k]->Resume();
        // The pointer stays in the list and is asked IsDestroyed on later frames, so it must
        // remain readable after Destroy.
        if (frame % 90 == 45 && !objects[k]->IsDestroyed()) world.Destroy(objects[k]);
        // Removes the components but leaves the object, so a tween can lose its target while the
        // object lives on.
        if (frame % 70 == 20)
            for (Behaviour* b : objects[(k + 3) % kTweens]->GetBehaviours<Behaviour>()) world.Destroy(b);
        // Alternates the argument: true on frames 60 and 300, false on 180 and 420.
        if (frame % 120 == 60) tweens[(k + 5) % kTweens]->Restart(frame % 240 == 60);
        // Time must advance before the pass reads it. The long step equals 30 ordinary frames, the
        // zero step none.
        Time::BeginFrame(frame % 97 == 13 ? 0.5f : frame % 89 == 5 ? 0.0f : kFrame);
        KTweenInspector::Pass();
        // A fresh hash per frame means the first differing line shows the frame where two builds
        // part.
        FrameDump dump;
        for (SceneObject* object : objects) {
            if (object->IsDestroyed()) continue;
            const Transform& t = object->GetTransform();
            dump.Add(t.localPosition);
            dump.Add(t.localRotation);
            dump.Add(t.localScale);
            // Components may have been removed above, so each is looked up again and skipped when
            // absent.
            if (const auto* a = object->GetBehaviour<AudioSource>()) dump.Add(a->volume);
            if (const auto* s = object->GetBehaviour<SpriteRenderer>()) dump.Add(s->color);
            if (const auto* r = object->GetBehaviour<RectTransform>()) dump.Add(r->anchoredPosition);
            if (const auto* g = object->GetBehaviour<Graphic>()) dump.Add(g->color);
        }
        std::printf("  %016llx\n", static_cast<unsigned long long>(dump.hash));
    }
    // Runs while the world and its objects still exist; the world goes only when the function
    // returns.
    KTweenManager::Shutdown();
}

}  // namespace ardeno::tween_dumps
