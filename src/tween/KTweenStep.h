// The common case of a tween's update, inline in KTweenManager's per-frame pass: a running tween
// with single values, an ease formula and a target on its monitored object. One word (commonCase)
// says whether it applies, and the target found once both is the target and proves that the
// monitored object lives (resolved again only after a handle was released). It does what the full update does
// in that case, in the same order and with the same arithmetic, so the values written are exactly those of
// the full update; anything else (a dead target, a delay, a curve, callbacks) is left to the full update.
// Internal to src/tween/: included by KTweenManager.cpp only.
#pragma once

#include "tween/KTweenEaseFormulas.h"

namespace ardeno {

// The write of the common case: the target is live and of the action type's kind.
[[gnu::always_inline]] inline void KTween::WriteCommon(KTweenActionType actionType, EngineObject* target,
                                                       Vector3 c) {
    switch (actionType) {
        case KTweenActionType::AUDIO_VOLUME:
            static_cast<AudioSource*>(target)->volume = c.x;
            break;
        case KTweenActionType::TRANSFORM_POSITION:
            static_cast<SceneObject*>(target)->GetTransform().SetPosition(c);
            break;
        case KTweenActionType::TRANSFORM_POSITION_LOCAL:
            static_cast<SceneObject*>(target)->GetTransform().localPosition = c;
            break;
        case KTweenActionType::TRANSFORM_ROTATION:
            static_cast<SceneObject*>(target)->GetTransform().SetEulerAngles(c);
            break;
        case KTweenActionType::TRANSFORM_ROTATION_LOCAL:
            static_cast<SceneObject*>(target)->GetTransform().SetLocalEulerAngles(c);
            break;
        case KTweenActionType::TRANSFORM_SCALE_LOCAL:
            static_cast<SceneObject*>(target)->GetTransform().localScale = c;
            break;
        case KTweenActionType::ALPHA_SPRITE:
            static_cast<SpriteRenderer*>(target)->color.a = c.x;
            break;
        case KTweenActionType::COLOR_SPRITE: {
            SpriteRenderer* const sprite = static_cast<SpriteRenderer*>(target);
            sprite->color = {c.x, c.y, c.z, sprite->color.a};
            break;
        }
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION:
            static_cast<RectTransform*>(target)->anchoredPosition = {c.x, c.y};
            break;
        case KTweenActionType::TRANSFORM_ANCHORED_POSITION_3D:
            static_cast<RectTransform*>(target)->SetAnchoredPosition3D(c);
            break;
        case KTweenActionType::COLOR_UI: {
            Graphic* const graphic = static_cast<Graphic*>(target);
            graphic->color = {c.x, c.y, c.z, graphic->color.a};
            break;
        }
        case KTweenActionType::ALPHA_UI:
            static_cast<Graphic*>(target)->color.a = c.x;
            break;
        default:
            break;
    }
}

template <bool kTrusted>
[[gnu::always_inline]] inline KTween::StepResult KTween::StepCommon(const Steps& steps) {
    const uint32_t common = commonCase;
    if (common == 0) return StepResult::kNotCommon;
    EngineObject* target = commonTargetObject;
    if constexpr (!kTrusted) {
        target = ResolveHandle(commonTarget);
        if (!target) [[unlikely]]
            return StepResult::kNotCommon;
        commonTargetObject = target;
    }
    const float dt = steps.step[(common & kCommonUnscaled) != 0];
    usedDeltaTime = dt;
    if ((common & kCommonBackward) == 0) {
        tick += dt;
        if (tick >= timeLength) [[unlikely]] {
            EndOfForwardPass();
            return EndPassInCommonCase();
        }
    } else {
        tick += -dt;
        if (tick <= 0.0f) [[unlikely]] {
            EndOfBackwardPass();
            return EndPassInCommonCase();
        }
    }
    const float r = tick / timeLength;
    ratioKTween = r;
    // One copy of the formulas per component count, so that none is decided per component.
    const auto type = static_cast<KTweenEaseType>((common >> 8) & 0xff);
    Vector3 c;
    if (common & kCommonUseZ) [[likely]]
        c = ktween_ease::EaseFormula(type, r, valueKTweenFrom, valueKTweenTo, true, true);
    else if (common & kCommonUseY)
        c = ktween_ease::EaseFormula(type, r, valueKTweenFrom, valueKTweenTo, true, false);
    else
        c = ktween_ease::EaseFormula(type, r, valueKTweenFrom, valueKTweenTo, false, false);
    valueKTweenCurrent.x = c.x;
    valueKTweenCurrent.y = c.y;
    valueKTweenCurrent.z = c.z;
    WriteCommon(static_cast<KTweenActionType>(common & 0xff), target, c);
    return StepResult::kStepped;
}

// A run of consecutive entries whose tweens are in the common case with the action type A and its
// natural value width, stepped by one loop made for that kind, with trusted targets. The run ends
// before the first entry that is empty, of another kind, or whose pass ends (nothing of that
// tween is changed); its position is returned, and the caller steps that entry in full. Each
// tween is stepped exactly as StepCommon steps it.
template <KTweenActionType A>
size_t KTween::StepRun(KTween* pool, const int32_t* entries, size_t position, size_t size, const Steps& steps,
                       size_t prefetchAhead) {
    constexpr bool kY = A == KTweenActionType::TRANSFORM_ANCHORED_POSITION || CommonKind(A) & kCommonUseZ;
    constexpr bool kZ = (CommonKind(A) & kCommonUseZ) != 0;
    for (; position < size; ++position) {
        if (position + prefetchAhead < size)
            __builtin_prefetch(reinterpret_cast<const char*>(pool) +
                               static_cast<uint32_t>(entries[position + prefetchAhead]) * sizeof(KTween));
        const int32_t slot = entries[position];
        if (slot < 0) break;
        KTween& t = pool[slot];
        const uint32_t common = t.commonCase;
        if ((common & kKindMask) != CommonKind(A)) break;
        const float dt = steps.step[(common & kCommonUnscaled) != 0];
        const bool isBackward = (common & kCommonBackward) != 0;
        const float tick = t.tick + (isBackward ? -dt : dt);
        if (isBackward ? tick <= 0.0f : tick >= t.timeLength) [[unlikely]]
            break;
        t.usedDeltaTime = dt;
        t.tick = tick;
        const float r = tick / t.timeLength;
        t.ratioKTween = r;
        const auto type = static_cast<KTweenEaseType>((common >> 8) & 0xff);
        const Vector3 c = ktween_ease::EaseFormula(type, r, t.valueKTweenFrom, t.valueKTweenTo, kY, kZ);
        t.valueKTweenCurrent.x = c.x;
        t.valueKTweenCurrent.y = c.y;
        t.valueKTweenCurrent.z = c.z;
        WriteCommon(A, t.commonTargetObject, c);
    }
    return position;
}

}  // namespace ardeno
