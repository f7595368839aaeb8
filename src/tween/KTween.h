// KTween: one pooled animated value (a float, 2-vector, 3-vector or colour held as a 3-vector) that
// runs from a start to an end value or through a list of values, eased, with delay, loops,
// ping-pong and callbacks, and writes each frame's value to its target. Tweens are created only by
// KTweenManager's pool; callers get them from the factory and configure them with chained setters.
// A tween never writes to a destroyed target, never allocates per frame, and never fails on a
// caller error (missing targets, short lists, odd times are given defined meanings).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/animation_curve.h"
#include "platform/audio.h"
#include "platform/engine_object.h"
#include "platform/maths.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"
#include "tween/KTweenHot.h"

namespace ardeno {

enum class KTweenEaseType : int32_t {
    NOT_USED = 0,
    LINEAR = 1,
    EASE_OUT_QUAD = 2,
    EASE_IN_QUAD = 3,
    EASE_IN_OUT_QUAD = 4,
    EASE_IN_CUBIC = 5,
    EASE_OUT_CUBIC = 6,
    EASE_IN_OUT_CUBIC = 7,
    EASE_IN_QUART = 8,
    EASE_OUT_QUART = 9,
    EASE_IN_OUT_QUART = 10,
    EASE_IN_QUINT = 11,
    EASE_OUT_QUINT = 12,
    EASE_IN_OUT_QUINT = 13,
    EASE_IN_SINE = 14,
    EASE_OUT_SINE = 15,
    EASE_IN_OUT_SINE = 16,
    EASE_IN_EXPO = 17,
    EASE_OUT_EXPO = 18,
    EASE_IN_OUT_EXPO = 19,
    EASE_IN_CIRC = 20,
    EASE_OUT_CIRC = 21,
    EASE_IN_OUT_CIRC = 22,
    EASE_IN_BOUNCE = 23,
    EASE_OUT_BOUNCE = 24,
    EASE_IN_OUT_BOUNCE = 25,
    EASE_IN_BACK = 26,
    EASE_OUT_BACK = 27,
    EASE_IN_OUT_BACK = 28,
    EASE_IN_ELASTIC = 29,
    EASE_OUT_ELASTIC = 30,
    EASE_IN_OUT_ELASTIC = 31,
    EASE_SPRING = 32,
    SHAKE = 33,
    PUNCH = 34,
    SIZE = 35,
};

enum class KTweenActionType : int32_t {
    NONE = 0,
    AUDIO_VOLUME = 1,
    TRANSFORM_POSITION = 2,
    TRANSFORM_POSITION_LOCAL = 3,
    TRANSFORM_ROTATION = 4,
    TRANSFORM_ROTATION_LOCAL = 5,
    TRANSFORM_SCALE_LOCAL = 6,
    ALPHA_SPRITE = 7,
    COLOR_SPRITE = 8,
    TRANSFORM_ANCHORED_POSITION = 9,
    TRANSFORM_ANCHORED_POSITION_3D = 10,
    COLOR_UI = 11,
    ALPHA_UI = 12,
};

class alignas(64) KTween {
public:
    KTween() = default;
    KTween(const KTween&) = delete;
    KTween& operator=(const KTween&) = delete;

    // The shapes of the SHAKE and PUNCH ease types, built once and shared read-only.
    static const AnimationCurve punchAnimationCurve;
    static const AnimationCurve shakeAnimationCurve;

    // Initialisation for a new use (called by the manager's activation step). Each resets every
    // setting and callback, stores the target (a missing target leaves the tween without one: it
    // runs and calls back but writes nothing), then sets up the values.
    KTween* Initialize(Vector3 valueFrom, Vector3 valueTo, float timeLength, bool isUseVector2,
                       bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(std::span<Vector3> values, float timeLength, bool isUseVector2, bool isUseVector3,
                       KTweenActionType actionType);
    KTween* Initialize(AudioSource* audioSource, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(AudioSource* audioSource, std::span<Vector3> values, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(Transform* transform, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(Transform* transform, std::span<Vector3> values, float timeLength, bool isUseVector2,
                       bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(SpriteRenderer* spriteRenderer, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(SpriteRenderer* spriteRenderer, std::span<Vector3> values, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(RectTransform* rect, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(RectTransform* rect, std::span<Vector3> values, float timeLength, bool isUseVector2,
                       bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(Graphic* graphic, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                       bool isUseVector2, bool isUseVector3, KTweenActionType actionType);
    KTween* Initialize(Graphic* graphic, std::span<Vector3> values, float timeLength, bool isUseVector2,
                       bool isUseVector3, KTweenActionType actionType);

    // Of `to`, `to` + 360 and `to` - 360, the one closest to `from` (ties: `to` - 360, then
    // `to` + 360).
    static float GetClosestRotation(float from, float to);

    // Configuration; each returns the tween for chaining.
    KTween* SetAutoDispose(bool isAutoDispose);
    KTween* SetAutoDispose(SceneObject* monitored);
    KTween* SetLoopCount(uint32_t loopTimes);
    KTween* SetDelay(float delay);
    KTween* SetUseDelayOnLoop(bool isUseDelayOnLoop);
    KTween* SetUseDelayOnPingPong(bool isUseDelayOnPingPong);
    KTween* SetOrientToPath(bool isOrientToPath);
    KTween* SetIgnoreTimeScale(bool isIgnoreTimeScale);
    KTween* SetPingPong(bool isPingPong);
    KTween* SetEaseType(KTweenEaseType easeType);
    KTween* SetOnFinish(std::function<void()> onFinish);
    KTween* SetOnFinish(std::function<void()> onFinish, SceneObject* checked);
    KTween* OnStartPingPong(std::function<void(int32_t)> onStartPingPong);
    KTween* OnStartPingPong(std::function<void(int32_t)> onStartPingPong, SceneObject* checked);
    KTween* OnStartLoop(std::function<void(uint32_t)> onStartLoop);
    KTween* OnStartLoop(std::function<void(uint32_t)> onStartLoop, SceneObject* checked);
    KTween* SetOnUpdateFloat(std::function<void(float)> onUpdateFloat);
    KTween* SetOnUpdateFloat(std::function<void(float)> onUpdateFloat, SceneObject* checked);
    KTween* SetOnUpdateVector2(std::function<void(Vector2)> onUpdateVector2);
    KTween* SetOnUpdateVector2(std::function<void(Vector2)> onUpdateVector2, SceneObject* checked);
    KTween* SetOnUpdateVector3(std::function<void(Vector3)> onUpdateVector3);
    KTween* SetOnUpdateVector3(std::function<void(Vector3)> onUpdateVector3, SceneObject* checked);

    // Control. None writes a value to the target.
    KTween* Pause();
    KTween* Resume();
    KTween* Stop();
    KTween* Play();
    KTween* Restart(bool isDelayIncluded);
    // Frees the tween for the pool: drops its targets and callbacks.
    void Dispose();

    bool isAutoDispose() const { return _isAutoDispose || isAutoDisposeUseMonitoredGO; }
    bool isKTweenActive() const { return _isKTweenActive; }
    bool isKTweenFinished() const { return _isKTweenFinished; }
    bool isPingPong() const { return _isPingPong; }

    // The point of a multi-point tween's path for a progress ratio.
    Vector3 GetPoint(float ratioKTween);

    // One frame with the frame's scaled and unscaled steps: what the manager's per-frame pass does
    // for each of its tweens.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    friend struct KTweenInspector;  // read access for the engine's tests and value dumps
    friend class KTweenManager;     // the per-frame pass steps its tweens directly

    // The frame's scaled and unscaled time steps, made usable once per frame (a negative or
    // non-finite step counts as 0), indexed by isIgnoreTimeScale.
    struct Steps {
        float step[2];
        static Steps Of(float deltaTime, float unscaledDeltaTime);
    };
    // The common case of an update (KTweenStep.h), inline in the pass: kNotCommon when it does not
    // apply (nothing was done), kEndedPass when a pass ended (callbacks may have run).
    enum class StepResult { kNotCommon, kStepped, kEndedPass };
    // kTrusted: no handle has been released since commonTargetObject was found, so it is used
    // as it is; otherwise the target's handle is resolved (and the pointer kept).
    template <bool kTrusted>
    StepResult StepCommon(const Steps& steps);
    // Steps a run of entries of one kind in the common case (KTweenStep.h); returns the position
    // of the first entry it left alone.
    template <KTweenActionType A>
    static size_t StepRun(KTween* pool, KTweenHot* hots, const int32_t* entries, size_t position, size_t size,
                          const Steps& steps);
    template <KTweenActionType A>
    static bool StepInRun(KTween* pool, KTweenHot& t, int32_t slot, uint32_t common, float dt,
                          KTweenEaseType ease);
    template <KTweenActionType A, KTweenEaseType E>
    static size_t StepEaseRun(KTween* pool, KTweenHot* hots, const int32_t* entries, size_t position,
                              size_t size, uint32_t key, float dt);
    static void WriteCommon(KTweenActionType actionType, EngineObject* target, Vector3 c);
    // Every update that is not the common case: StepGeneral, then RefreshCommonCase (the update
    // may have changed what the common case depends on).
    void Step(const Steps& steps);
    void StepGeneral(const Steps& steps);
    // The rest of an update once the tick has moved and a pass end was handled; `monitored` is
    // the monitored object if it was resolved in this update, or nullptr.
    void CompleteUpdate(SceneObject* monitored);
    // The common case once a pass has ended: the rest of the update, out of line.
    [[gnu::cold]] StepResult EndPassInCommonCase();
    // Recomputes commonCase and the common target from the settings and state; called by everything
    // that changes what the common case depends on. The common case: active, running, not
    // finished, no delay pending, a non-zero length, single values, no update callback, no
    // orientation, an ease formula (not a curve), and a target on the monitored object; and
    // whether an end of a pass is a plain turn (kCommonPlainTurn).
    void RefreshCommonCase();
    static constexpr uint32_t kCommonBackward = 1u << 16;
    static constexpr uint32_t kCommonUnscaled = 1u << 17;
    static constexpr uint32_t kCommonUseY = 1u << 18;
    static constexpr uint32_t kCommonUseZ = 1u << 19;
    // An end of a pass that only turns the tween: endless ping-pong with no delay on turning or
    // looping and no turn or loop callback, so the turn is the reflected tick and the other
    // direction, and the update goes on in the common case.
    static constexpr uint32_t kCommonPlainTurn = 1u << 20;
    // The bits of commonCase that make a tween's kind for StepRun: the action type and the width.
    static constexpr uint32_t kKindMask = 0xffu | kCommonUseY | kCommonUseZ;
    // The bits that make a stretch of a run for StepEaseRun: the kind, the ease and the time scale.
    static constexpr uint32_t kEaseRunMask = kKindMask | 0xff00u | kCommonUnscaled;
    // The ease codes of the common case: LINEAR (which every other code outside the formulas'
    // table stands for, as they ease alike) to EASE_SPRING.
    static constexpr size_t kCommonEases = static_cast<size_t>(KTweenEaseType::EASE_SPRING) + 1;
    // The kind of an action type with the value width its factory operations give it.
    static constexpr uint32_t CommonKind(KTweenActionType a) {
        switch (a) {
            case KTweenActionType::AUDIO_VOLUME:
            case KTweenActionType::ALPHA_SPRITE:
            case KTweenActionType::ALPHA_UI:
                return static_cast<uint32_t>(a);
            case KTweenActionType::TRANSFORM_ANCHORED_POSITION:
                return static_cast<uint32_t>(a) | kCommonUseY;
            default:
                return static_cast<uint32_t>(a) | kCommonUseY | kCommonUseZ;
        }
    }

    static constexpr int kLengthSamples = 20;

    bool isPause() const { return _isPause; }

    bool StoreTarget(SceneObject* carrier);
    void ClearTargets();
    void InitializeKTweenProperties(float timeLength, bool isUseVector2, bool isUseVector3,
                                    KTweenActionType actionType);
    void InitializeKTweenValues(Vector3 valueFrom, Vector3 valueTo);
    void InitializeKTweenValues(std::span<Vector3> values);

    // Update steps.
    [[gnu::cold]] void AdvanceDelayOrZeroLength(float dt);
    [[gnu::cold]] void EndOfForwardPass();
    [[gnu::cold]] void EndOfBackwardPass();
    // The eased value for the current ratio. Ease is the out-of-line form; the update uses the
    // inline one (KTweenEaseFormulas.h) so that the value stays in registers up to the write.
    Vector3 Ease();
    Vector3 EaseInline();
    SceneObject* TransformCarrier(SceneObject* monitored) const;
    void WriteToTarget(Vector3 c, SceneObject* monitored);
    [[gnu::cold]] void OrientToPath(SceneObject& object);
    [[gnu::cold]] void OrientToPath(RectTransform& target);
    Vector3 PathPointAhead();
    bool CallUpdateCallback();
    [[gnu::cold]] void EndOfPass();
    // Calls a callback under its guard; false when the update must end (the guard disposed the
    // tween, or the callback disposed it or handed it on).
    template <typename Fn, typename... Args>
    bool CallGuarded(Fn& callback, int slot, bool isCheck, const Ref<SceneObject>& checked, Args... args);

    // Multi-point values.
    Vector3 Interpolate(float fract);
    float GetMap(float ratioKTween) const;

    // Easing.
    Vector3 EaseOnCurve(const AnimationCurve& curve);

    // What the manager's pass reads and writes for a tween in the common case is in `hot`: the
    // pool's dense array, or `ownHot` for a tween outside the pool. `ratioKTween` and
    // `valueKTweenCurrent` are written by the full update only, which reads them only after
    // writing them; a common step leaves them, as they follow from the tick.
    KTweenHot ownHot;
    KTweenHot* hot = &ownHot;
    float ratioKTween = 0.0f;
    Vector3 valueKTweenCurrent;

    ObjectHandle commonTarget;  // the target whose liveness proves the monitored object's
    Ref<SceneObject> goAutoDispose;
    Ref<SceneObject> transform;  // the object whose transform is the target
    Ref<AudioSource> audioSource;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<RectTransform> rect;
    Ref<Graphic> graphic;
    Vector3 valueDiff;
    float tickDelay = 0.0f;
    float tickOnFinishLeft = 0.0f;
    float timeDelayLength = 0.0f;
    int32_t direction = 1;
    uint32_t loopCount = 0;
    uint32_t loopTotal = 0;
    KTweenEaseType easeType = KTweenEaseType::NOT_USED;
    KTweenActionType actionType = KTweenActionType::NONE;
    bool isAutoDisposeUseMonitoredGO = false;
    bool isUseDelayOnLoop = false;
    bool isUseDelayOnPingPong = false;
    bool isOrientToPath = false;
    bool isIgnoreTimeScale = false;
    bool isHasCallbackUpdate = false;
    bool isUseVector2 = false;
    bool isUseVector3 = false;
    bool isUseArrayValues = false;
    bool _isAutoDispose = true;
    bool _isKTweenActive = false;
    bool _isKTweenFinished = true;
    bool _isPingPong = false;
    bool _isPause = false;
    bool isCheckOnFinish = false;
    bool isCheckOnStartPingPong = false;
    bool isCheckOnStartLoop = false;
    bool isCheckOnUpdateFloat = false;
    bool isCheckOnUpdateVector2 = false;
    bool isCheckOnUpdateVector3 = false;
    float totalLengthValue = 0.0f;
    int32_t numSectionsValue = 0;
    int32_t idxValue = 0;
    std::vector<Vector3> valuesKTweenFromTo;
    std::vector<float> lengthsRatioValues;
    std::vector<float> lengthsValues;
    Ref<SceneObject> goOnFinish;
    Ref<SceneObject> goOnStartPingPong;
    Ref<SceneObject> goOnStartLoop;
    Ref<SceneObject> goOnUpdateFloat;
    Ref<SceneObject> goOnUpdateVector2;
    Ref<SceneObject> goOnUpdateVector3;
    std::function<void()> onFinish;
    std::function<void(int32_t)> onStartPingPong;
    std::function<void(uint32_t)> onStartLoop;
    std::function<void(float)> onUpdateFloat;
    std::function<void(Vector2)> onUpdateVector2;
    std::function<void(Vector3)> onUpdateVector3;

    // Bookkeeping of this implementation. `useGeneration` changes with every initialisation and
    // disposal, so an update can tell that a callback disposed the tween or handed it on;
    // `callbackWrites` counts the writes of each callback field (in the order of the six fields
    // above), so a running callback is put back only if nobody replaced it meanwhile;
    // `isShapeAmplitudeSet` marks that SHAKE/PUNCH has made the end value the swing's amplitude.
    enum CallbackSlot { kFinish, kStartPingPong, kStartLoop, kUpdateFloat, kUpdateVector2, kUpdateVector3 };
    uint32_t useGeneration = 0;
    uint32_t callbackWrites[6] = {};
    bool isShapeAmplitudeSet = false;
};

}  // namespace ardeno
