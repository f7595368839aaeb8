// The easing formulas of KTween with their exact constants, inline so that the per-frame update
// computes the eased value in registers right before writing it. Internal to src/tween/: included
// by KTweenEase.cpp (the tween's Ease) and KTweenUpdate.cpp (the update). The costly terms that
// depend only on the ratio (sines, powers, roots) are computed once per call, not once per
// component; each component is combined in the order of its scalar formula, so the values are
// exactly those of evaluating the formula per component. Allocates nothing, touches no state.
#pragma once

#include <cmath>

#include "tween/KTween.h"

namespace ardeno::ktween_ease {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPiF = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBack = 1.70158f;
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f;
constexpr float kBounce = 7.5625f;

inline float Pow2(float x) {
    return std::exp2(x);
}

// The elastic wave's phase for a ratio offset `u`.
inline float ElasticWave(float u) {
    return std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod);
}

// The bounce shape (0 to 1) at ratio r.
inline float BounceOut(float r) {
    if (r < 0.36363637f) return kBounce * r * r;
    if (r < 0.72727275f) {
        const float u = r - 0.54545456f;
        return kBounce * u * u + 0.75f;
    }
    if (r < 0.90909094f) {
        const float u = r - 0.8181818f;
        return kBounce * u * u + 0.9375f;
    }
    const float u = r - 0.95454544f;
    return kBounce * u * u + 0.984375f;
}

// Applies a per-component formula f(start, second) to the components the flags make meaningful
// (the others are 0); `second` is the end value, or the difference for the shapes. All three are computed
// (the formulas are pure) and the unused ones dropped, which lets the compiler evaluate the components side
// by side without a branch per component.
template <typename F>
[[gnu::always_inline]] inline Vector3 Components(const Vector3& s, const Vector3& second, bool useY,
                                                 bool useZ, F f) {
    const float x = f(s.x, second.x);
    const float y = f(s.y, second.y);
    const float z = f(s.z, second.z);
    return {x, useY ? y : 0.0f, useZ ? z : 0.0f};
}

// The formulas read each component's start and end; `d` is end - start (computed where it is
// used, which gives exactly the tween's valueDiff), `t` the doubled ratio of the in-out forms and
// `u` the ratio shifted to the end.
// SHAKE and PUNCH are not formulas (the tween evaluates their curves); here they ease linearly.
// The start and end are read where they are used (after the sines and powers are computed).
[[gnu::always_inline]] inline Vector3 EaseFormula(KTweenEaseType type, float r, const Vector3& s,
                                                  const Vector3& e, bool y, bool z) {
    const float t = r * 2.0f;
    switch (type) {
        case KTweenEaseType::EASE_OUT_QUAD:
            return Components(s, e, y, z, [r](float a, float b) { return a - (b - a) * r * (r - 2.0f); });
        case KTweenEaseType::EASE_IN_QUAD:
            return Components(s, e, y, z, [r](float a, float b) { return (b - a) * r * r + a; });
        case KTweenEaseType::EASE_IN_OUT_QUAD: {
            if (t < 1.0f)
                return Components(s, e, y, z, [t](float a, float b) { return (b - a) / 2.0f * t * t + a; });
            const float u = t - 1.0f;
            return Components(s, e, y, z, [u](float a, float b) {
                return -((b - a) / 2.0f) * (u * (u - 2.0f) - 1.0f) + a;
            });
        }
        case KTweenEaseType::EASE_IN_CUBIC:
            return Components(s, e, y, z, [r](float a, float b) { return (b - a) * r * r * r + a; });
        case KTweenEaseType::EASE_OUT_CUBIC: {
            const float u = r - 1.0f;
            return Components(s, e, y, z, [u](float a, float b) { return (b - a) * (u * u * u + 1.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_CUBIC: {
            if (t < 1.0f)
                return Components(s, e, y, z,
                                  [t](float a, float b) { return (b - a) / 2.0f * t * t * t + a; });
            const float u = t - 2.0f;
            return Components(s, e, y, z,
                              [u](float a, float b) { return (b - a) / 2.0f * (u * u * u + 2.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_QUART:
            return Components(s, e, y, z, [r](float a, float b) { return (b - a) * r * r * r * r + a; });
        case KTweenEaseType::EASE_OUT_QUART: {
            const float u = r - 1.0f;
            return Components(s, e, y, z,
                              [u](float a, float b) { return a - (b - a) * (u * u * u * u - 1.0f); });
        }
        case KTweenEaseType::EASE_IN_OUT_QUART: {
            if (t < 1.0f)
                return Components(s, e, y, z,
                                  [t](float a, float b) { return (b - a) / 2.0f * t * t * t * t + a; });
            const float u = t - 2.0f;
            return Components(
                s, e, y, z, [u](float a, float b) { return -((b - a) / 2.0f) * (u * u * u * u - 2.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_QUINT:
            return Components(s, e, y, z, [r](float a, float b) { return (b - a) * r * r * r * r * r + a; });
        case KTweenEaseType::EASE_OUT_QUINT: {
            const float u = r - 1.0f;
            return Components(s, e, y, z,
                              [u](float a, float b) { return (b - a) * (u * u * u * u * u + 1.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_QUINT: {
            if (t < 1.0f)
                return Components(s, e, y, z,
                                  [t](float a, float b) { return (b - a) / 2.0f * t * t * t * t * t + a; });
            const float u = t - 2.0f;
            return Components(s, e, y, z, [u](float a, float b) {
                return (b - a) / 2.0f * (u * u * u * u * u + 2.0f) + a;
            });
        }
        case KTweenEaseType::EASE_IN_SINE: {
            const float c = std::cos(r * kHalfPi);
            return Components(s, e, y, z, [c](float a, float b) {
                const float d = b - a;
                return -d * c + d + a;
            });
        }
        case KTweenEaseType::EASE_OUT_SINE: {
            const float w = std::sin(r * kHalfPi);
            return Components(s, e, y, z, [w](float a, float b) { return (b - a) * w + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_SINE: {
            const float c = std::cos(r * kPiF);
            return Components(s, e, y, z, [c](float a, float b) { return -(b - a) / 2.0f * (c - 1.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_EXPO: {
            const float p = Pow2(10.0f * (r - 1.0f));
            return Components(s, e, y, z, [p](float a, float b) { return (b - a) * p + a; });
        }
        case KTweenEaseType::EASE_OUT_EXPO: {
            const float p = Pow2(-10.0f * r);
            return Components(s, e, y, z, [p](float a, float b) { return (b - a) * (1.0f - p) + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_EXPO: {
            if (t < 1.0f) {
                const float p = Pow2(10.0f * (t - 1.0f));
                return Components(s, e, y, z, [p](float a, float b) { return (b - a) / 2.0f * p + a; });
            }
            const float p = Pow2(-10.0f * (t - 1.0f));
            return Components(s, e, y, z, [p](float a, float b) { return (b - a) / 2.0f * (2.0f - p) + a; });
        }
        case KTweenEaseType::EASE_IN_CIRC: {
            const float q = std::sqrt(1.0f - r * r);
            return Components(s, e, y, z, [q](float a, float b) { return a - (b - a) * (q - 1.0f); });
        }
        case KTweenEaseType::EASE_OUT_CIRC: {
            const float u = r - 1.0f;
            const float q = std::sqrt(1.0f - u * u);
            return Components(s, e, y, z, [q](float a, float b) { return (b - a) * q + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_CIRC: {
            if (t < 1.0f) {
                const float q = std::sqrt(1.0f - t * t);
                return Components(s, e, y, z,
                                  [q](float a, float b) { return -((b - a) / 2.0f) * (q - 1.0f) + a; });
            }
            const float u = t - 2.0f;
            const float q = std::sqrt(1.0f - u * u);
            return Components(s, e, y, z, [q](float a, float b) { return (b - a) / 2.0f * (q + 1.0f) + a; });
        }
        case KTweenEaseType::EASE_IN_BOUNCE: {
            const float k = BounceOut(1.0f - r);
            return Components(s, e, y, z, [k](float a, float b) {
                const float d = b - a;
                return d - (d * k + 0.0f) + a;
            });
        }
        case KTweenEaseType::EASE_OUT_BOUNCE: {
            const float k = BounceOut(r);
            return Components(s, e, y, z, [k](float a, float b) { return (b - a) * k + a; });
        }
        case KTweenEaseType::EASE_IN_OUT_BOUNCE: {
            if (r < 0.5f) {
                const float k = BounceOut(1.0f - t);
                return Components(s, e, y, z, [k](float a, float b) {
                    const float d = b - a;
                    return (d - (d * k + 0.0f) + 0.0f) * 0.5f + a;
                });
            }
            const float k = BounceOut(t - 1.0f);
            return Components(s, e, y, z, [k](float a, float b) {
                const float d = b - a;
                return (d * k + 0.0f) * 0.5f + d * 0.5f + a;
            });
        }
        case KTweenEaseType::EASE_IN_BACK:
            return Components(s, e, y, z, [r](float a, float b) {
                return (b - a) * r * r * (kBackPlusOne * r - kBack) + a;
            });
        case KTweenEaseType::EASE_OUT_BACK: {
            const float u = r - 1.0f;
            return Components(s, e, y, z, [u](float a, float b) {
                return (b - a) * (u * u * (kBackPlusOne * u + kBack) + 1.0f) + a;
            });
        }
        case KTweenEaseType::EASE_IN_OUT_BACK: {
            if (t < 1.0f)
                return Components(s, e, y, z, [t](float a, float b) {
                    return (b - a) / 2.0f * (t * t) * (kBackInOutPlusOne * t - kBackInOut) + a;
                });
            const float u = t - 2.0f;
            return Components(s, e, y, z, [u](float a, float b) {
                return (b - a) / 2.0f * (u * u * (kBackInOutPlusOne * u + kBackInOut) + 2.0f) + a;
            });
        }
        case KTweenEaseType::EASE_IN_ELASTIC: {
            if (r == 0.0f) return Components(s, e, y, z, [](float a, float) { return a; });
            if (r == 1.0f) return Components(s, e, y, z, [](float a, float b) { return b - a + a; });
            const float u = r - 1.0f;
            const float p = Pow2(10.0f * u);
            const float w = ElasticWave(u);
            return Components(s, e, y, z, [p, w](float a, float b) { return -((b - a) * p * w) + a; });
        }
        case KTweenEaseType::EASE_OUT_ELASTIC: {
            if (r == 0.0f) return Components(s, e, y, z, [](float a, float) { return a; });
            if (r == 1.0f) return Components(s, e, y, z, [](float a, float b) { return b - a + a; });
            const float p = Pow2(-10.0f * r);
            const float w = ElasticWave(r);
            return Components(s, e, y, z, [p, w](float a, float b) {
                const float d = b - a;
                return d * p * w + d + a;
            });
        }
        case KTweenEaseType::EASE_IN_OUT_ELASTIC: {
            if (r == 0.0f) return Components(s, e, y, z, [](float a, float) { return a; });
            if (t == 2.0f) return Components(s, e, y, z, [](float a, float b) { return b - a + a; });
            const float u = t - 1.0f;
            const float w = ElasticWave(u);
            if (t < 1.0f) {
                const float p = Pow2(10.0f * u);
                return Components(s, e, y, z,
                                  [p, w](float a, float b) { return -0.5f * ((b - a) * p * w) + a; });
            }
            const float p = Pow2(-10.0f * u);
            return Components(s, e, y, z, [p, w](float a, float b) {
                const float d = b - a;
                return d * p * w * 0.5f + d + a;
            });
        }
        case KTweenEaseType::EASE_SPRING: {
            const float v = Clamp01(r);
            const float swing = std::sin(v * kPiF * (2.5f * (v * v * v) + 0.2f)) * std::pow(1.0f - v, 2.2f);
            return Components(s, e, y, z, [v, swing](float a, float b) {
                return (b - a) * (1.0f + 1.2f * (1.0f - v)) * (v + swing) + a;
            });
        }
        default:
            return s + (e - s) * r;
    }
}

}  // namespace ardeno::ktween_ease

namespace ardeno {

// The eased value for the current ratio: the shapes from their curves, every other type from its
// formula.
[[gnu::always_inline]] inline Vector3 KTween::EaseInline() {
    if (easeType == KTweenEaseType::SHAKE) return EaseOnCurve(shakeAnimationCurve);
    if (easeType == KTweenEaseType::PUNCH) return EaseOnCurve(punchAnimationCurve);
    return ktween_ease::EaseFormula(easeType, ratioKTween, hot->valueKTweenFrom, hot->valueKTweenTo,
                                    isUseVector2 || isUseVector3, isUseVector3);
}

}  // namespace ardeno
