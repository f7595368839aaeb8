// The common case of a tween's update, inline in KTweenManager's per-frame pass: a running tween
// with single values, an ease formula and a target on its monitored object. One word (commonCase)
// says whether it applies, and the target found once both is the target and proves that the
// monitored object lives (resolved again only after a handle was released). It does what the full update does
// in that case, in the same order and with the same arithmetic, so the values written are exactly those of
// the full update; anything else (a dead target, a delay, a curve, callbacks) is left to the full update.
// Internal to src/tween/: included by KTweenManager.cpp only.
#pragma once

#include <array>
#include <utility>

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
    KTweenHot& h = *hot;
    const uint32_t common = h.commonCase;
    if (common == 0) return StepResult::kNotCommon;
    EngineObject* target = h.commonTargetObject;
    if constexpr (!kTrusted) {
        target = ResolveHandle(commonTarget);
        if (!target) [[unlikely]]
            return StepResult::kNotCommon;
        h.commonTargetObject = target;
    }
    const float dt = steps.step[(common & kCommonUnscaled) != 0];
    if ((common & kCommonBackward) == 0) {
        h.tick += dt;
        if (h.tick >= h.timeLength) [[unlikely]] {
            EndOfForwardPass();
            return EndPassInCommonCase();
        }
    } else {
        h.tick += -dt;
        if (h.tick <= 0.0f) [[unlikely]] {
            EndOfBackwardPass();
            return EndPassInCommonCase();
        }
    }
    const float r = h.tick / h.timeLength;
    // One copy of the formulas per component count, so that none is decided per component.
    const auto type = static_cast<KTweenEaseType>((common >> 8) & 0xff);
    Vector3 c;
    if (common & kCommonUseZ) [[likely]]
        c = ktween_ease::EaseFormula(type, r, h.valueKTweenFrom, h.valueKTweenTo, true, true);
    else if (common & kCommonUseY)
        c = ktween_ease::EaseFormula(type, r, h.valueKTweenFrom, h.valueKTweenTo, true, false);
    else
        c = ktween_ease::EaseFormula(type, r, h.valueKTweenFrom, h.valueKTweenTo, false, false);
    WriteCommon(static_cast<KTweenActionType>(common & 0xff), target, c);
    return StepResult::kStepped;
}

// One tween's step in a run of the action type A, with the frame's step `dt` for its time scale and
// its ease, exactly as StepCommon steps it; false when its pass ends other than by a plain turn
// (nothing was changed). A plain turn (kCommonPlainTurn) is made here as the full update makes it:
// the tick reflected, the direction reversed, the value of the reflected tick written.
template <KTweenActionType A>
[[gnu::always_inline]] inline bool KTween::StepInRun(KTween* pool, KTweenHot& t, int32_t slot,
                                                     uint32_t common, float dt, KTweenEaseType ease) {
    constexpr bool kY = A == KTweenActionType::TRANSFORM_ANCHORED_POSITION || CommonKind(A) & kCommonUseZ;
    constexpr bool kZ = (CommonKind(A) & kCommonUseZ) != 0;
    const bool isBackward = (common & kCommonBackward) != 0;
    float tick = t.tick + (isBackward ? -dt : dt);
    if (isBackward ? tick <= 0.0f : tick >= t.timeLength) [[unlikely]] {
        if ((common & kCommonPlainTurn) == 0) return false;
        const float L = t.timeLength;
        tick = isBackward ? -tick : L - (tick - L);
        t.commonCase = common ^ kCommonBackward;
        pool[slot].direction = isBackward ? 1 : -1;
    }
    t.tick = tick;
    const float r = tick / t.timeLength;
    const Vector3 c = ktween_ease::EaseFormula(ease, r, t.valueKTweenFrom, t.valueKTweenTo, kY, kZ);
    WriteCommon(A, t.commonTargetObject, c);
    return true;
}

// A run of consecutive entries whose tweens are in the common case with the action type A and its
// natural value width, stepped over the dense records with trusted targets. A stretch of entries
// of one ease and time scale is stepped by the loop made for that ease (StepEaseRun), a lone
// entry here. The run ends before the first entry that is empty, of another kind, or whose pass
// ends other than by a plain turn (nothing of that tween is changed); its position is returned,
// and the caller steps that entry in full.
template <KTweenActionType A>
size_t KTween::StepRun(KTween* pool, KTweenHot* hots, const int32_t* entries, size_t position, size_t size,
                       const Steps& steps) {
    static constexpr auto kEaseRuns = []<size_t... E>(std::index_sequence<E...>) {
        return std::array{&StepEaseRun<A, static_cast<KTweenEaseType>(E)>...};
    }
    (std::make_index_sequence<kCommonEases>{});
    while (position < size) {
        const int32_t slot = entries[position];
        if (slot < 0) break;
        KTweenHot& t = hots[slot];
        const uint32_t common = t.commonCase;
        if ((common & kKindMask) != CommonKind(A)) break;
        const uint32_t key = common & kEaseRunMask;
        const float dt = steps.step[(common & kCommonUnscaled) != 0];
        const uint32_t ease = (common >> 8) & 0xff;
        const int32_t following = position + 1 < size ? entries[position + 1] : -1;
        if (following >= 0 && (hots[following].commonCase & kEaseRunMask) == key) {
            const size_t next = kEaseRuns[ease](pool, hots, entries, position, size, key, dt);
            if (next == position) break;
            position = next;
            continue;
        }
        if (!StepInRun<A>(pool, t, slot, common, dt, static_cast<KTweenEaseType>(ease))) break;
        ++position;
    }
    return position;
}

// Steps consecutive entries whose tweens have the run's kind, the ease E and the time scale of
// `key` (the bits of kEaseRunMask) with the frame's step `dt`, as StepInRun steps them.
template <KTweenActionType A, KTweenEaseType E>
size_t KTween::StepEaseRun(KTween* pool, KTweenHot* hots, const int32_t* entries, size_t position,
                           size_t size, uint32_t key, float dt) {
    for (; position < size; ++position) {
        const int32_t slot = entries[position];
        if (slot < 0) break;
        KTweenHot& t = hots[slot];
        const uint32_t common = t.commonCase;
        if ((common & kEaseRunMask) != key || !StepInRun<A>(pool, t, slot, common, dt, E)) break;
    }
    return position;
}

}  // namespace ardeno
