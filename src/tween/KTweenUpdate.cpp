// KTween's per-frame update in full: monitoring, pause, delay, advancing the tick, ends of passes,
// the current value, the write to the target, the update callback, and turning, repeating or
// finishing. KTweenManager's pass runs it for every update that is not the common case
// (KTweenStep.h). It allocates nothing, writes only to live targets, and never touches a tween
// that a callback has disposed or handed to another caller.
#include "tween/KTweenEaseFormulas.h"

#include <cmath>

namespace ardeno {

namespace {
constexpr float kRadToDegrees = 57.29578f;
constexpr float kOrientLookAhead = 0.001f;
constexpr float kOrientEnd = 0.999f;
}  // namespace

template <typename Fn, typename... Args>
bool KTween::CallGuarded(Fn& callback, int slot, bool isCheck, const Ref<SceneObject>& checked,
                         Args... args) {
    if (!callback) return true;
    if (isCheck && !checked) {
        Dispose();
        return false;
    }
    // The callback runs from a local so that it may dispose or reconfigure this tween (which
    // clears or replaces the field) while it executes; moving a callback never allocates.
    const uint32_t generation = useGeneration;
    const uint32_t writes = callbackWrites[slot];
    Fn running = std::move(callback);
    callback = nullptr;
    running(args...);
    if (useGeneration != generation) return false;
    if (callbackWrites[slot] == writes) callback = std::move(running);
    return true;
}

// The object carrying a transform target: the monitored object itself when the target is on it
// (it was resolved this update), otherwise resolved here.
inline SceneObject* KTween::TransformCarrier(SceneObject* monitored) const {
    if (monitored && transform.Handle() == goAutoDispose.Handle()) return monitored;
    return transform.Get();
}

// One branch per action type, each resolving only its own target; orientation runs only when asked.
[[gnu::always_inline]] inline void KTween::WriteToTarget(Vector3 c, SceneObject* monitored) {
    switch (actionType) {
        case KTweenActionType::AUDIO_VOLUME:
            if (AudioSource* source = audioSource.Get()) source->volume = c.x;
            break;
        case KTweenActionType::TRANSFORM_POSITION:
            if (SceneObject* object = TransformCarrier(monitored)) {
                object->GetTransform().SetPosition(c);
                if (isOrientToPath) OrientToPath(*object);
            }
            break;
        case KTweenActionType::TRANSFORM_POSITION_LOCAL:
            if (SceneObject* object = TransformCarrier(monitored)) {
                object->GetTransform().localPosition = c;
                if (isOrientToPath) OrientToPath(*object);
            }
            break;
        case KTweenActionType::TRANSFORM_ROTATION:
            if (SceneObject* object = TransformCarrier(monitored)) object->GetTransform().SetEulerAngles(c);
            break;
        case KTweenActionType::TRANSFORM_ROTATION_LOCAL:
            if (SceneObject* object = TransformCarrier(monitored))
                object->GetTransform().SetLocalEulerAngles(c);
            break;
        case KTweenActionType::TRANSFORM_SCALE_LOCAL:
            if (SceneObject* object = TransformCarrier(monitored)) object->GetTransform().localScale = c;
            break;
        case KTweenActionType::ALPHA_SPRITE:
            if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->color.a = c.x;
            break;
        case KTweenActionType::COLOR_SPRITE:
            if (SpriteRenderer* sprite = spriteRenderer.Get())
                sprite->color = {c.x, c.y, c.z, sprite->color.a};
            break;
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION:
            if (RectTransform* target = rect.Get()) {
                target->anchoredPosition = {c.x, c.y};
                if (isOrientToPath) OrientToPath(*target);
            }
            break;
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION_3D:
            if (RectTransform* target = rect.Get()) {
                target->SetAnchoredPosition3D(c);
                if (isOrientToPath) OrientToPath(*target);
            }
            break;
        case KTweenActionType::COLOR_UI:
            if (Graphic* target = graphic.Get()) target->color = {c.x, c.y, c.z, target->color.a};
            break;
        case KTweenActionType::ALPHA_UI:
            if (Graphic* target = graphic.Get()) target->color.a = c.x;
            break;
        default:
            break;
    }
}

KTween::Steps KTween::Steps::Of(float deltaTime, float unscaledDeltaTime) {
    const auto usable = [](float dt) { return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f; };
    return {{usable(deltaTime), usable(unscaledDeltaTime)}};
}

void KTween::Update(float deltaTime, float unscaledDeltaTime) {
    Step(Steps::Of(deltaTime, unscaledDeltaTime));
}

void KTween::Step(const Steps& steps) {
    StepGeneral(steps);
    RefreshCommonCase();
}

// Every case of an update, with the eased value in registers up to the write; delays, ends of
// passes, orientation and callbacks are out of line.
void KTween::StepGeneral(const Steps& steps) {
    if (!_isKTweenActive) return;
    // The monitored object is resolved once; a transform target on the same object reuses it.
    SceneObject* monitored = nullptr;
    if (isAutoDisposeUseMonitoredGO) {
        monitored = goAutoDispose.Get();
        if (!monitored) [[unlikely]] {
            Dispose();
            return;
        }
    }
    if (_isPause) return;
    const float dt = steps.step[isIgnoreTimeScale];
    if (tickDelay > 0.0f || hot->timeLength == 0.0f) [[unlikely]] {
        AdvanceDelayOrZeroLength(dt);
        return;
    }
    hot->tick += dt * static_cast<float>(direction);
    if (direction >= 1 && hot->tick >= hot->timeLength) [[unlikely]]
        EndOfForwardPass();
    if (direction < 0 && hot->tick <= 0.0f) [[unlikely]]
        EndOfBackwardPass();
    CompleteUpdate(monitored);
}

KTween::StepResult KTween::EndPassInCommonCase() {
    CompleteUpdate(nullptr);
    RefreshCommonCase();
    return StepResult::kEndedPass;
}

// From the ratio on: the value, the write, the update callback and the end of a pass.
void KTween::CompleteUpdate(SceneObject* monitored) {
    ratioKTween = hot->tick / hot->timeLength;
    Vector3 c = EaseInline();
    if (isUseArrayValues) {
        ratioKTween = c.x;
        c = Interpolate(GetMap(c.x));
    }
    valueKTweenCurrent = c;
    WriteToTarget(c, monitored);
    if (isHasCallbackUpdate && !CallUpdateCallback()) return;
    if (!_isKTweenFinished) return;
    EndOfPass();
}

// A pending delay or a zero length: this update ends before anything is written.
void KTween::AdvanceDelayOrZeroLength(float dt) {
    if (tickDelay > 0.0f) {
        tickDelay -= dt;
        if (tickDelay > 0.0f) return;
        if (hot->timeLength == 0.0f) {
            hot->timeLength = 1.0f;
            hot->tick = 1.0f;
        } else {
            // The part of this step beyond the delay already counts in the pass.
            hot->tick = direction > 0 ? -tickDelay : hot->timeLength + tickDelay;
        }
        return;
    }
    hot->timeLength = 1.0f;
    hot->tick = 1.0f;
}

void KTween::EndOfForwardPass() {
    _isKTweenFinished = true;
    const float L = hot->timeLength;
    if (_isPingPong && isUseDelayOnPingPong) {
        hot->tick = L;
    } else if (_isPingPong) {
        hot->tick = L - (hot->tick - L);
    } else if (loopCount == 1) {
        hot->tick = L;
    } else if (isUseDelayOnLoop) {
        hot->tick = L;
        tickOnFinishLeft = 0.0f;
    } else {
        hot->tick -= L;
    }
}

void KTween::EndOfBackwardPass() {
    _isKTweenFinished = true;
    if (!_isPingPong || loopCount == 1) {
        hot->tick = 0.0f;
    } else if (isUseDelayOnPingPong || isUseDelayOnLoop) {
        hot->tick = 0.0f;
        tickOnFinishLeft = 0.0f;
    } else {
        hot->tick = -hot->tick;
    }
}

// The point slightly ahead on the path: on the spline of a multi-point tween, on the straight
// line from the start to the end value otherwise.
Vector3 KTween::PathPointAhead() {
    if (isUseArrayValues) return Interpolate(GetMap(ratioKTween + kOrientLookAhead));
    return valueKTweenCurrent + valueDiff * kOrientLookAhead;
}

// Runs right after a position write to the live target it is given.
void KTween::OrientToPath(SceneObject& object) {
    if (!(ratioKTween < kOrientEnd)) return;
    const Vector3 q = PathPointAhead();
    Transform& t = object.GetTransform();
    if (actionType == KTweenActionType::TRANSFORM_POSITION)
        t.LookAt(q, Vector3::Up());
    else
        t.LookAt(t.Parent() ? t.Parent()->TransformPoint(q) : q, Vector3::Up());
}

void KTween::OrientToPath(RectTransform& target) {
    if (!(ratioKTween < kOrientEnd)) return;
    const Vector3 q = PathPointAhead();
    const Vector3 from = actionType == KTweenActionType::TRANSFORM_ANCHORED_POSITION
                             ? Vector3{target.anchoredPosition.x, target.anchoredPosition.y, 0.0f}
                             : target.AnchoredPosition3D();
    const Vector3 v = q - from;
    target.GetTransform().SetEulerAngles({0.0f, 0.0f, std::atan2(v.y, v.x) * kRadToDegrees});
}

bool KTween::CallUpdateCallback() {
    const Vector3 c = valueKTweenCurrent;
    if (onUpdateFloat)
        return CallGuarded(onUpdateFloat, kUpdateFloat, isCheckOnUpdateFloat, goOnUpdateFloat, c.x);
    if (onUpdateVector2)
        return CallGuarded(onUpdateVector2, kUpdateVector2, isCheckOnUpdateVector2, goOnUpdateVector2,
                           Vector2{c.x, c.y});
    if (onUpdateVector3)
        return CallGuarded(onUpdateVector3, kUpdateVector3, isCheckOnUpdateVector3, goOnUpdateVector3, c);
    return true;
}

void KTween::EndOfPass() {
    if (_isPingPong) {
        direction = -direction;
        if (direction == -1) {
            _isKTweenFinished = false;
            if (isUseDelayOnPingPong) tickDelay = timeDelayLength;
            CallGuarded(onStartPingPong, kStartPingPong, isCheckOnStartPingPong, goOnStartPingPong,
                        int32_t{-1});
            return;
        }
        if (loopCount != 1) {
            _isKTweenFinished = false;
            if (loopCount != 0) --loopCount;
            if (isUseDelayOnLoop) tickDelay = timeDelayLength - tickOnFinishLeft;
            if (!CallGuarded(onStartPingPong, kStartPingPong, isCheckOnStartPingPong, goOnStartPingPong,
                             int32_t{1}))
                return;
            CallGuarded(onStartLoop, kStartLoop, isCheckOnStartLoop, goOnStartLoop, loopCount);
            return;
        }
    } else {
        // Ping-pong switched off during a backward pass: the pass has run back to the start, and
        // any further pass runs forward again.
        direction = 1;
        if (loopCount != 1) {
            _isKTweenFinished = false;
            if (loopCount != 0) --loopCount;
            if (isUseDelayOnLoop) tickDelay = timeDelayLength - tickOnFinishLeft;
            CallGuarded(onStartLoop, kStartLoop, isCheckOnStartLoop, goOnStartLoop, loopCount);
            return;
        }
    }
    if (!CallGuarded(onFinish, kFinish, isCheckOnFinish, goOnFinish)) return;
    _isPause = true;
    if (_isAutoDispose) Dispose();
}

}  // namespace ardeno
