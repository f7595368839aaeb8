// KTween: initialisation for a new use, the chained configuration setters and the controls.
// Used by KTweenManager (initialisation) and by callers holding a tween (setters, controls).
// Initialisation must leave nothing of an earlier use behind; no operation here writes a target.
#include "tween/KTween.h"

#include <cmath>

namespace ardeno {

namespace {
// Lengths and delays are times: a negative or non-finite one counts as 0.
float SanitiseTime(float seconds) {
    // The finite test is there for infinity, which would pass the comparison; NaN fails either
    // one. So infinity and -2 become 0, while 0.5 stays 0.5.
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// Decides whether InitializeKTweenValues moves the end angles to the nearest turn.
bool IsRotation(KTweenActionType actionType) {
    return actionType == KTweenActionType::TRANSFORM_ROTATION ||
           actionType == KTweenActionType::TRANSFORM_ROTATION_LOCAL;
}

// Finds the object that carries a component. A null pointer, a destroyed component and a destroyed
// object all give nullptr, which StoreTarget treats as having no target.
template <typename T>
SceneObject* CarrierOf(T* component) {
    return component && !component->IsDestroyed() && !component->Object().IsDestroyed() ? &component->Object()
                                                                                        : nullptr;
}
}  // namespace

// ---- Initialisation ---------------------------------------------------------------------------

void KTween::ClearTargets() {
    // Clears all five, whichever was in use, so that a reused tween holds at most the one target
    // its Initialize stores afterwards. The monitored object is not touched here; StoreTarget
    // overwrites it.
    transform = nullptr;
    audioSource = nullptr;
    spriteRenderer = nullptr;
    rect = nullptr;
    graphic = nullptr;
}

// Monitoring of the target's object. Without a live carrier (no target, or a missing one) the
// tween has no target and watches nothing.
bool KTween::StoreTarget(SceneObject* carrier) {
    ClearTargets();
    goAutoDispose = carrier;
    isAutoDisposeUseMonitoredGO = carrier != nullptr;
    // The result tells the caller whether it may store its own typed reference. That store must
    // come after this call, which would otherwise clear it.
    return carrier != nullptr;
}

// Resets settings, counters and callbacks, but not the target or the monitored object, which
// StoreTarget has just set. It must run before InitializeKTweenValues, which reads the action type
// and the width flags written here.
void KTween::InitializeKTweenProperties(float timeLength, bool isUseVector2, bool isUseVector3,
                                        KTweenActionType actionType) {
    ++useGeneration;
    this->isUseVector2 = isUseVector2;
    this->isUseVector3 = isUseVector3;
    hot->timeLength = SanitiseTime(timeLength);
    isIgnoreTimeScale = false;
    tickDelay = 0.0f;
    ratioKTween = 0.0f;
    isHasCallbackUpdate = false;
    isCheckOnFinish = false;
    isCheckOnStartPingPong = false;
    isCheckOnStartLoop = false;
    isCheckOnUpdateFloat = false;
    isCheckOnUpdateVector2 = false;
    isCheckOnUpdateVector3 = false;
    easeType = KTweenEaseType::LINEAR;
    this->actionType = actionType;
    timeDelayLength = 0.0f;
    // loopCount is the working count and loopTotal the configured one that Stop, Play and Restart
    // copy back. Both start at 1, a single run.
    loopCount = 1;
    direction = 1;
    hot->tick = 0.0f;
    loopTotal = 1;
    _isAutoDispose = true;
    _isKTweenActive = true;
    _isKTweenFinished = false;
    _isPingPong = false;
    isUseDelayOnLoop = false;
    isUseDelayOnPingPong = false;
    isOrientToPath = false;
    // A new use starts paused, so it can be configured before Resume, Play or Restart clears this
    // flag.
    _isPause = true;
    goOnFinish = nullptr;
    goOnStartPingPong = nullptr;
    goOnStartLoop = nullptr;
    goOnUpdateFloat = nullptr;
    goOnUpdateVector2 = nullptr;
    goOnUpdateVector3 = nullptr;
    onFinish = nullptr;
    onStartPingPong = nullptr;
    onStartLoop = nullptr;
    onUpdateFloat = nullptr;
    onUpdateVector2 = nullptr;
    onUpdateVector3 = nullptr;
    tickOnFinishLeft = 0.0f;
    // Without this reset, a reused tween would take its new end value for an amplitude already
    // worked out by the earlier use.
    isShapeAmplitudeSet = false;
}

void KTween::InitializeKTweenValues(Vector3 valueFrom, Vector3 valueTo) {
    // An earlier use may have run through a list of values, so the flag has to be cleared for a
    // plain start and end.
    isUseArrayValues = false;
    hot->valueKTweenFrom = valueFrom;
    if (IsRotation(actionType)) {
        // The y axis counts for both widths, because a caller may pass only the Vector3 flag. Axes
        // outside the width get an end value of 0 below.
        const bool second = isUseVector2 || isUseVector3;
        // Turns the short way round: from 350 to 10 the stored end is 370, so the tween covers 20
        // degrees forwards and not 340 backwards.
        hot->valueKTweenTo = {GetClosestRotation(valueFrom.x, valueTo.x),
                              second ? GetClosestRotation(valueFrom.y, valueTo.y) : 0.0f,
                              isUseVector3 ? GetClosestRotation(valueFrom.z, valueTo.z) : 0.0f};
    } else {
        hot->valueKTweenTo = valueTo;
    }
    // Taken from the stored end, not from the argument, so a rotation's difference includes the
    // shift by a full turn: 370 - 350 = 20 in the case above.
    valueDiff = hot->valueKTweenTo - hot->valueKTweenFrom;
    valueKTweenCurrent = hot->valueKTweenFrom;
}

// Compares the distances from the start to the end as given, one turn up and one turn down. From
// 10 to 350 these are 340, 700 and 20, so the result is -10. Only a single turn is tried: from 0
// to 1000 gives 640, not 280 or -80.
float KTween::GetClosestRotation(float from, float to) {
    const float same = std::fabs(to - from);
    const float up = std::fabs(to + 360.0f - from);
    const float down = std::fabs(to - 360.0f - from);
    // Both comparisons are strict, so the unshifted end loses a tie: from 0 to 180 the distances
    // are 180, 540 and 180, and the next line returns -180.
    if (same < up && same < down) return to;
    if (down < up) return to - 360.0f;
    return to + 360.0f;
}

// The form without a target. All the Initialize overloads keep the same order: target, properties,
// values, then the refresh. With nothing monitored and no carrier to find, such a tween never
// enters the common case.
KTween* KTween::Initialize(Vector3 valueFrom, Vector3 valueTo, float timeLength, bool isUseVector2,
                           bool isUseVector3, KTweenActionType actionType) {
    StoreTarget(nullptr);
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    // Comes last because it reads what the steps before it wrote. The tween is still paused here,
    // so the effect is to wipe the common-case data of the previous use.
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(std::span<Vector3> values, float timeLength, bool isUseVector2, bool isUseVector3,
                           KTweenActionType actionType) {
    StoreTarget(nullptr);
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(AudioSource* audioSource, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    // The typed reference is kept only if the source has a live carrier; otherwise all target
    // fields stay empty and the tween runs without writing.
    if (StoreTarget(CarrierOf(audioSource))) this->audioSource = audioSource;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(AudioSource* audioSource, std::span<Vector3> values, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(audioSource))) this->audioSource = audioSource;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(Transform* transform, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    // A Transform is checked through its object alone, and the object is what gets stored: the
    // member named transform is a reference to a SceneObject, unlike the other targets, which
    // refer to the component itself.
    SceneObject* carrier = transform && !transform->Object().IsDestroyed() ? &transform->Object() : nullptr;
    if (StoreTarget(carrier)) this->transform = carrier;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(Transform* transform, std::span<Vector3> values, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    SceneObject* carrier = transform && !transform->Object().IsDestroyed() ? &transform->Object() : nullptr;
    if (StoreTarget(carrier)) this->transform = carrier;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(SpriteRenderer* spriteRenderer, Vector3 valueFrom, Vector3 valueTo,
                           float timeLength, bool isUseVector2, bool isUseVector3,
                           KTweenActionType actionType) {
    // The action type is not checked against the kind of target. If COLOR_UI were passed with a
    // sprite, RefreshCommonCase would look at the empty graphic reference, find no carrier and
    // leave the tween out of the common case.
    if (StoreTarget(CarrierOf(spriteRenderer))) this->spriteRenderer = spriteRenderer;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(SpriteRenderer* spriteRenderer, std::span<Vector3> values, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(spriteRenderer))) this->spriteRenderer = spriteRenderer;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(RectTransform* rect, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(rect))) this->rect = rect;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(RectTransform* rect, std::span<Vector3> values, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(rect))) this->rect = rect;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(Graphic* graphic, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                           bool isUseVector2, bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(graphic))) this->graphic = graphic;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(valueFrom, valueTo);
    RefreshCommonCase();
    return this;
}

KTween* KTween::Initialize(Graphic* graphic, std::span<Vector3> values, float timeLength, bool isUseVector2,
                           bool isUseVector3, KTweenActionType actionType) {
    if (StoreTarget(CarrierOf(graphic))) this->graphic = graphic;
    InitializeKTweenProperties(timeLength, isUseVector2, isUseVector3, actionType);
    InitializeKTweenValues(values);
    RefreshCommonCase();
    return this;
}

// ---- Configuration ----------------------------------------------------------------------------

KTween* KTween::SetAutoDispose(bool isAutoDispose) {
    // Only the tween's own flag changes. isAutoDispose() still answers true while a monitored
    // object is in use. No refresh is needed, as the common case does not depend on this flag.
    _isAutoDispose = isAutoDispose;
    return this;
}

// Replaces the carrier as the monitored object. If the two differ, the tween leaves the common
// case, since a live target then proves nothing about the monitored object.
KTween* KTween::SetAutoDispose(SceneObject* monitored) {
    goAutoDispose = monitored;
    isAutoDisposeUseMonitoredGO = true;
    _isAutoDispose = false;
    RefreshCommonCase();
    return this;
}

// Sets the working count as well as the total, so a call on a running tween starts its count
// again. A count of 0 means endless, which is what the plain-turn test in RefreshCommonCase looks
// for.
KTween* KTween::SetLoopCount(uint32_t loopTimes) {
    loopCount = loopTimes;
    loopTotal = loopTimes;
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetDelay(float delay) {
    timeDelayLength = SanitiseTime(delay);
    // The pending wait is replaced too: a call in mid-run makes the tween wait again from there,
    // and a delay of 0 cancels a wait in progress.
    tickDelay = timeDelayLength;
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetUseDelayOnLoop(bool isUseDelayOnLoop) {
    this->isUseDelayOnLoop = isUseDelayOnLoop;
    // A delay on looping or on turning rules out the plain turn, so the packed flags have to be
    // rebuilt.
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetUseDelayOnPingPong(bool isUseDelayOnPingPong) {
    this->isUseDelayOnPingPong = isUseDelayOnPingPong;
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetOrientToPath(bool isOrientToPath) {
    this->isOrientToPath = isOrientToPath;
    // Matters to the common case only for the position and anchored-position actions; the others
    // ignore the setting there.
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetIgnoreTimeScale(bool isIgnoreTimeScale) {
    this->isIgnoreTimeScale = isIgnoreTimeScale;
    // The time scale is packed into commonCase as a bit, so without the refresh the common step
    // would go on using the old clock.
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetPingPong(bool isPingPong) {
    _isPingPong = isPingPong;
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetEaseType(KTweenEaseType easeType) {
    this->easeType = easeType;
    // The ease code is packed into commonCase too. Choosing SHAKE or PUNCH takes the tween out of
    // the common case, as these follow curves and not formulas.
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetOnFinish(std::function<void()> onFinish) {
    // Counted before the write, so that an update running the old callback can tell it was
    // replaced and does not put it back. No refresh follows because onFinish plays no part in the
    // common case.
    ++callbackWrites[kFinish];
    this->onFinish = std::move(onFinish);
    return this;
}

KTween* KTween::SetOnFinish(std::function<void()> onFinish, SceneObject* checked) {
    // Going through the plain form counts the write once. The check is switched on afterwards
    // whatever the object is, including null.
    SetOnFinish(std::move(onFinish));
    goOnFinish = checked;
    isCheckOnFinish = true;
    return this;
}

KTween* KTween::OnStartPingPong(std::function<void(int32_t)> onStartPingPong) {
    ++callbackWrites[kStartPingPong];
    this->onStartPingPong = std::move(onStartPingPong);
    // A turn callback rules out the plain turn, and passing an empty function allows it again, so
    // the flag must be worked out anew.
    RefreshCommonCase();
    return this;
}

KTween* KTween::OnStartPingPong(std::function<void(int32_t)> onStartPingPong, SceneObject* checked) {
    OnStartPingPong(std::move(onStartPingPong));
    // The guard fields are not read by RefreshCommonCase, so the refresh made inside the plain
    // form is enough.
    goOnStartPingPong = checked;
    isCheckOnStartPingPong = true;
    return this;
}

KTween* KTween::OnStartLoop(std::function<void(uint32_t)> onStartLoop) {
    ++callbackWrites[kStartLoop];
    this->onStartLoop = std::move(onStartLoop);
    // Needed for the same reason as with the turn callback: a loop callback also has to be called
    // at the end of a pass.
    RefreshCommonCase();
    return this;
}

KTween* KTween::OnStartLoop(std::function<void(uint32_t)> onStartLoop, SceneObject* checked) {
    OnStartLoop(std::move(onStartLoop));
    goOnStartLoop = checked;
    isCheckOnStartLoop = true;
    return this;
}

KTween* KTween::SetOnUpdateFloat(std::function<void(float)> onUpdateFloat) {
    ++callbackWrites[kUpdateFloat];
    // Set even for an empty function and cleared only by the next initialisation, so from here on
    // this use of the tween takes the full update.
    isHasCallbackUpdate = true;
    this->onUpdateFloat = std::move(onUpdateFloat);
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetOnUpdateFloat(std::function<void(float)> onUpdateFloat, SceneObject* checked) {
    SetOnUpdateFloat(std::move(onUpdateFloat));
    goOnUpdateFloat = checked;
    isCheckOnUpdateFloat = true;
    return this;
}

KTween* KTween::SetOnUpdateVector2(std::function<void(Vector2)> onUpdateVector2) {
    ++callbackWrites[kUpdateVector2];
    // The three update callbacks have separate fields and share this flag, so setting one does not
    // remove another.
    isHasCallbackUpdate = true;
    this->onUpdateVector2 = std::move(onUpdateVector2);
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetOnUpdateVector2(std::function<void(Vector2)> onUpdateVector2, SceneObject* checked) {
    SetOnUpdateVector2(std::move(onUpdateVector2));
    goOnUpdateVector2 = checked;
    isCheckOnUpdateVector2 = true;
    return this;
}

KTween* KTween::SetOnUpdateVector3(std::function<void(Vector3)> onUpdateVector3) {
    ++callbackWrites[kUpdateVector3];
    isHasCallbackUpdate = true;
    this->onUpdateVector3 = std::move(onUpdateVector3);
    RefreshCommonCase();
    return this;
}

KTween* KTween::SetOnUpdateVector3(std::function<void(Vector3)> onUpdateVector3, SceneObject* checked) {
    SetOnUpdateVector3(std::move(onUpdateVector3));
    goOnUpdateVector3 = checked;
    isCheckOnUpdateVector3 = true;
    return this;
}

// ---- Control ----------------------------------------------------------------------------------

KTween* KTween::Pause() {
    // Tick, direction, loop count and pending delay are kept, so Resume goes on from the same
    // point.
    _isPause = true;
    RefreshCommonCase();
    return this;
}

KTween* KTween::Resume() {
    // Clears the pause and nothing else. After Stop the tween is still marked finished, and it
    // takes Play or Restart to run it again.
    _isPause = false;
    RefreshCommonCase();
    return this;
}

// Rewinds the state and marks the tween finished without calling onFinish. The target keeps the
// value last written to it.
KTween* KTween::Stop() {
    direction = 1;
    hot->tick = 0.0f;
    _isPause = true;
    loopCount = loopTotal;
    tickDelay = timeDelayLength;
    _isKTweenFinished = true;
    RefreshCommonCase();
    return this;
}

// Starts from the beginning with the full delay, whatever state the tween was in; Restart(true)
// leaves the same state.
KTween* KTween::Play() {
    _isPause = false;
    direction = 1;
    hot->tick = 0.0f;
    loopCount = loopTotal;
    tickDelay = timeDelayLength;
    _isKTweenFinished = false;
    RefreshCommonCase();
    return this;
}

KTween* KTween::Restart(bool isDelayIncluded) {
    direction = 1;
    hot->tick = 0.0f;
    loopCount = loopTotal;
    // With false, tickDelay is left as it stands and is not set to 0, so a wait still in progress
    // goes on.
    if (isDelayIncluded) tickDelay = timeDelayLength;
    _isPause = false;
    _isKTweenFinished = false;
    RefreshCommonCase();
    return this;
}

void KTween::Dispose() {
    // Lets an update that is in the middle of a callback notice that the tween was disposed under
    // it.
    ++useGeneration;
    _isKTweenActive = false;
    _isKTweenFinished = false;
    ClearTargets();
    // Releasing the functions also releases whatever they captured, instead of holding it while
    // the tween sits in the pool. The guard objects and their flags are left for the next
    // initialisation to reset.
    onFinish = nullptr;
    onStartPingPong = nullptr;
    onStartLoop = nullptr;
    onUpdateFloat = nullptr;
    onUpdateVector2 = nullptr;
    onUpdateVector3 = nullptr;
    // The tween is inactive by now, so this only clears the common-case word and its cached
    // target.
    RefreshCommonCase();
}

// ---- The common case of an update ----------------------------------------------------------------

void KTween::RefreshCommonCase() {
    // Cleared before any test, so every early return below means the full update. Zero cannot be
    // mistaken for a packed case, because those hold a non-zero action type and an ease code of at
    // least 1.
    hot->commonCase = 0;
    commonTarget = {};
    hot->commonTargetObject = nullptr;
    // Each term is a setting or state that other methods write, and those methods refresh after
    // writing. A term added here needs the same from whatever changes it, or the pass would act on
    // an outdated word.
    const bool isPlain = _isKTweenActive && !_isPause && !_isKTweenFinished && !(tickDelay > 0.0f) &&
                         hot->timeLength != 0.0f && !isUseArrayValues && !isHasCallbackUpdate &&
                         easeType != KTweenEaseType::SHAKE && easeType != KTweenEaseType::PUNCH &&
                         (direction == 1 || direction == -1) && isAutoDisposeUseMonitoredGO;
    if (!isPlain) return;
    // The target and the object carrying it; the common case needs the carrier to be the
    // monitored object, so that a live target proves that the monitored object lives.
    ObjectHandle target;
    // Stays null if the target is gone or was never set, which ends the refresh after the switch.
    const EngineObject* carrier = nullptr;
    // Serves the targets that are components: the handle is the component's, while the carrier is
    // the object it sits on. The handle of a dead reference does no harm, since carrier then stays
    // null.
    const auto component = [&](const auto& ref) {
        target = ref.Handle();
        if (const auto* live = ref.Get()) carrier = &live->Object();
    };
    switch (actionType) {
        case KTweenActionType::AUDIO_VOLUME:
            component(audioSource);
            break;
        case KTweenActionType::TRANSFORM_POSITION:
        case KTweenActionType::TRANSFORM_POSITION_LOCAL:
            // An oriented tween must also turn its object, which the common case does not do. The
            // rotation and scale actions joined by the fallthrough skip this test.
            if (isOrientToPath) return;
            [[fallthrough]];
        case KTweenActionType::TRANSFORM_ROTATION:
        case KTweenActionType::TRANSFORM_ROTATION_LOCAL:
        case KTweenActionType::TRANSFORM_SCALE_LOCAL:
            // The reference is to the object itself, so target and carrier are one and the same.
            target = transform.Handle();
            carrier = transform.Get();
            break;
        case KTweenActionType::ALPHA_SPRITE:
        case KTweenActionType::COLOR_SPRITE:
            component(spriteRenderer);
            break;
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION:
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION_3D:
            if (isOrientToPath) return;
            component(rect);
            break;
        case KTweenActionType::COLOR_UI:
        case KTweenActionType::ALPHA_UI:
            component(graphic);
            break;
        default:
            // NONE ends here: a tween that drives no target has nothing to write in the common
            // case.
            return;
    }
    // Handles are compared, so a target on any object other than the monitored one is refused.
    if (!carrier || carrier->Handle() != goAutoDispose.Handle()) return;
    // Every ease type outside the formulas' table eases linearly, as LINEAR does.
    const auto ease = static_cast<int32_t>(easeType);
    // The table ends at EASE_SPRING, 32. NOT_USED (0) and SIZE (35) fall outside it and become
    // LINEAR; SHAKE and PUNCH were turned away above.
    const uint32_t easeCode = ease >= 1 && ease < static_cast<int32_t>(kCommonEases)
                                  ? static_cast<uint32_t>(ease)
                                  : static_cast<uint32_t>(KTweenEaseType::LINEAR);
    // Tells the common step that it may turn round at the end of a pass by itself. A finite loop
    // count rules this out, because each pass would then have to be counted.
    const bool isPlainTurn = _isPingPong && loopCount == 0 && !isUseDelayOnPingPong && !isUseDelayOnLoop &&
                             !onStartPingPong && !onStartLoop;
    commonTarget = target;
    // The pointer is a shortcut for the pass; the handle kept in commonTarget is what it can be
    // resolved from again.
    hot->commonTargetObject = ResolveHandle(target);
    // Packs the action type into bits 0 to 7, the ease code into bits 8 to 15 and the flags from
    // bit 16 up. A forward, scaled TRANSFORM_POSITION (2) with EASE_OUT_QUAD (2) on three axes
    // gives 0x2 | 0x200 | 0x40000 | 0x80000 = 0xC0202. An action type or ease code above 255 would
    // spill into its neighbour.
    hot->commonCase = static_cast<uint32_t>(actionType) | easeCode << 8 |
                      (direction < 0 ? kCommonBackward : 0) | (isIgnoreTimeScale ? kCommonUnscaled : 0) |
                      (isUseVector2 || isUseVector3 ? kCommonUseY : 0) | (isUseVector3 ? kCommonUseZ : 0) |
                      (isPlainTurn ? kCommonPlainTurn : 0);
}

}  // namespace ardeno
