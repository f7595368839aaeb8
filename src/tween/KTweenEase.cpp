// KTween's easing: the dispatcher that applies the tween's ease type to the meaningful components
// of its value, the easing functions with their exact constants, and the shake and punch shapes.
// Runs once per tween per frame, so it computes only what the vector flags ask for and allocates
// nothing; an ease type outside the table eases linearly.
#include <cmath>

#include "tween/KTween.h"

namespace ardeno {

namespace {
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

float Pow2(float x) {
    return std::exp2(x);
}

// Applies a per-component easing function to the components the flags make meaningful; the
// second argument of the function is the end value, or the difference for the quadratic family.
template <float (*F)(float, float, float)>
Vector3 PerComponent(Vector3 s, Vector3 second, float r, bool useY, bool useZ) {
    return {F(s.x, second.x, r), useY ? F(s.y, second.y, r) : 0.0f, useZ ? F(s.z, second.z, r) : 0.0f};
}
}  // namespace

const AnimationCurve KTween::punchAnimationCurve{{0.0f, 0.0f},
                                                 {0.112586f, 0.9976035f},
                                                 {0.3120486f, -0.1720615f},
                                                 {0.4316337f, 0.07030682f},
                                                 {0.5524869f, -0.03141804f},
                                                 {0.6549395f, 0.003909959f},
                                                 {0.770987f, -0.009817753f},
                                                 {0.8838775f, 0.001939224f},
                                                 {1.0f, 0.0f}};

const AnimationCurve KTween::shakeAnimationCurve{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}};

// Flattened: every easing function is inlined into the dispatcher, which runs once per tween per frame.
[[gnu::flatten]] Vector3 KTween::Ease() {
    const float r = ratioKTween;
    const Vector3 s = valueKTweenFrom;
    const Vector3 e = valueKTweenTo;
    const bool y = isUseVector2 || isUseVector3;
    const bool z = isUseVector3;
    switch (easeType) {
        case KTweenEaseType::EASE_OUT_QUAD:
            return PerComponent<CalculateEaseOutQuad>(s, valueDiff, r, y, z);
        case KTweenEaseType::EASE_IN_QUAD:
            return PerComponent<CalculateEaseInQuad>(s, valueDiff, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_QUAD:
            return PerComponent<CalculateEaseInOutQuad>(s, valueDiff, r, y, z);
        case KTweenEaseType::EASE_IN_CUBIC:
            return PerComponent<CalculateEaseInCubic>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_CUBIC:
            return PerComponent<CalculateEaseOutCubic>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_CUBIC:
            return PerComponent<CalculateEaseInOutCubic>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_QUART:
            return PerComponent<CalculateEaseInQuart>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_QUART:
            return PerComponent<CalculateEaseOutQuart>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_QUART:
            return PerComponent<CalculateEaseInOutQuart>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_QUINT:
            return PerComponent<CalculateEaseInQuint>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_QUINT:
            return PerComponent<CalculateEaseOutQuint>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_QUINT:
            return PerComponent<CalculateEaseInOutQuint>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_SINE:
            return PerComponent<CalculateEaseInSine>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_SINE:
            return PerComponent<CalculateEaseOutSine>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_SINE:
            return PerComponent<CalculateEaseInOutSine>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_EXPO:
            return PerComponent<CalculateEaseInExpo>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_EXPO:
            return PerComponent<CalculateEaseOutExpo>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_EXPO:
            return PerComponent<CalculateEaseInOutExpo>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_CIRC:
            return PerComponent<CalculateEaseInCirc>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_CIRC:
            return PerComponent<CalculateEaseOutCirc>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_CIRC:
            return PerComponent<CalculateEaseInOutCirc>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_BOUNCE:
            return PerComponent<CalculateEaseInBounce>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_BOUNCE:
            return PerComponent<CalculateEaseOutBounce>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_BOUNCE:
            return PerComponent<CalculateEaseInOutBounce>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_BACK:
            return PerComponent<CalculateEaseInBack>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_BACK:
            return PerComponent<CalculateEaseOutBack>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_BACK:
            return PerComponent<CalculateEaseInOutBack>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_ELASTIC:
            return PerComponent<CalculateEaseInElastic>(s, e, r, y, z);
        case KTweenEaseType::EASE_OUT_ELASTIC:
            return PerComponent<CalculateEaseOutElastic>(s, e, r, y, z);
        case KTweenEaseType::EASE_IN_OUT_ELASTIC:
            return PerComponent<CalculateEaseInOutElastic>(s, e, r, y, z);
        case KTweenEaseType::EASE_SPRING:
            return PerComponent<CalculateEaseSpring>(s, e, r, y, z);
        case KTweenEaseType::SHAKE:
            return EaseOnCurve(shakeAnimationCurve);
        case KTweenEaseType::PUNCH:
            return EaseOnCurve(punchAnimationCurve);
        default:
            return s + valueDiff * r;
    }
}

// The swing of SHAKE and PUNCH: the end value given at initialisation is the amplitude around
// the start. On the first eased update of a use the end value becomes start + amplitude (so a
// zero start keeps it unchanged); it is not compounded on later updates.
Vector3 KTween::EaseOnCurve(const AnimationCurve& curve) {
    if (!isShapeAmplitudeSet) {
        valueKTweenTo = valueKTweenFrom + valueKTweenTo;
        valueDiff = valueKTweenTo - valueKTweenFrom;
        isShapeAmplitudeSet = true;
    }
    const Vector3 s = valueKTweenFrom;
    const float r = ratioKTween;
    const bool y = isUseVector2 || isUseVector3;
    return {CalculateTweenOnAnimationCurve(s.x, valueDiff.x, r, curve),
            y ? CalculateTweenOnAnimationCurve(s.y, valueDiff.y, r, curve) : 0.0f,
            isUseVector3 ? CalculateTweenOnAnimationCurve(s.z, valueDiff.z, r, curve) : 0.0f};
}

float KTween::CalculateTweenOnAnimationCurve(float start, float diff, float ratioKTween,
                                             const AnimationCurve& animationCurve) {
    return diff * animationCurve.Evaluate(ratioKTween) + start;
}

float KTween::CalculateEaseOutQuad(float start, float diff, float r) {
    return start - diff * r * (r - 2.0f);
}

float KTween::CalculateEaseInQuad(float start, float diff, float r) {
    return diff * r * r + start;
}

float KTween::CalculateEaseInOutQuad(float start, float diff, float r) {
    const float t = r * 2.0f;
    const float h = diff / 2.0f;
    if (t < 1.0f) return h * t * t + start;
    const float u = t - 1.0f;
    return -h * (u * (u - 2.0f) - 1.0f) + start;
}

float KTween::CalculateEaseInCubic(float start, float end, float r) {
    return (end - start) * r * r * r + start;
}

float KTween::CalculateEaseOutCubic(float start, float end, float r) {
    const float u = r - 1.0f;
    return (end - start) * (u * u * u + 1.0f) + start;
}

float KTween::CalculateEaseInOutCubic(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return h * t * t * t + start;
    const float u = t - 2.0f;
    return h * (u * u * u + 2.0f) + start;
}

float KTween::CalculateEaseInQuart(float start, float end, float r) {
    return (end - start) * r * r * r * r + start;
}

float KTween::CalculateEaseOutQuart(float start, float end, float r) {
    const float u = r - 1.0f;
    return start - (end - start) * (u * u * u * u - 1.0f);
}

float KTween::CalculateEaseInOutQuart(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return h * t * t * t * t + start;
    const float u = t - 2.0f;
    return -h * (u * u * u * u - 2.0f) + start;
}

float KTween::CalculateEaseInQuint(float start, float end, float r) {
    return (end - start) * r * r * r * r * r + start;
}

float KTween::CalculateEaseOutQuint(float start, float end, float r) {
    const float u = r - 1.0f;
    return (end - start) * (u * u * u * u * u + 1.0f) + start;
}

float KTween::CalculateEaseInOutQuint(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return h * t * t * t * t * t + start;
    const float u = t - 2.0f;
    return h * (u * u * u * u * u + 2.0f) + start;
}

float KTween::CalculateEaseInSine(float start, float end, float r) {
    const float d = end - start;
    return -d * std::cos(r * kHalfPi) + d + start;
}

float KTween::CalculateEaseOutSine(float start, float end, float r) {
    return (end - start) * std::sin(r * kHalfPi) + start;
}

float KTween::CalculateEaseInOutSine(float start, float end, float r) {
    return -(end - start) / 2.0f * (std::cos(r * kPiF) - 1.0f) + start;
}

float KTween::CalculateEaseInExpo(float start, float end, float r) {
    return (end - start) * Pow2(10.0f * (r - 1.0f)) + start;
}

float KTween::CalculateEaseOutExpo(float start, float end, float r) {
    return (end - start) * (1.0f - Pow2(-10.0f * r)) + start;
}

float KTween::CalculateEaseInOutExpo(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return h * Pow2(10.0f * (t - 1.0f)) + start;
    return h * (2.0f - Pow2(-10.0f * (t - 1.0f))) + start;
}

float KTween::CalculateEaseInCirc(float start, float end, float r) {
    return start - (end - start) * (std::sqrt(1.0f - r * r) - 1.0f);
}

float KTween::CalculateEaseOutCirc(float start, float end, float r) {
    const float u = r - 1.0f;
    return (end - start) * std::sqrt(1.0f - u * u) + start;
}

float KTween::CalculateEaseInOutCirc(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return -h * (std::sqrt(1.0f - t * t) - 1.0f) + start;
    const float u = t - 2.0f;
    return h * (std::sqrt(1.0f - u * u) + 1.0f) + start;
}

float KTween::CalculateEaseInBounce(float start, float end, float r) {
    const float d = end - start;
    return d - CalculateEaseOutBounce(0.0f, d, 1.0f - r) + start;
}

float KTween::CalculateEaseOutBounce(float start, float end, float r) {
    const float d = end - start;
    float b;
    if (r < 0.36363637f) {
        b = kBounce * r * r;
    } else if (r < 0.72727275f) {
        const float u = r - 0.54545456f;
        b = kBounce * u * u + 0.75f;
    } else if (r < 0.90909094f) {
        const float u = r - 0.8181818f;
        b = kBounce * u * u + 0.9375f;
    } else {
        const float u = r - 0.95454544f;
        b = kBounce * u * u + 0.984375f;
    }
    return d * b + start;
}

float KTween::CalculateEaseInOutBounce(float start, float end, float r) {
    const float d = end - start;
    if (r < 0.5f) return CalculateEaseInBounce(0.0f, d, r * 2.0f) * 0.5f + start;
    return CalculateEaseOutBounce(0.0f, d, r * 2.0f - 1.0f) * 0.5f + d * 0.5f + start;
}

float KTween::CalculateEaseInBack(float start, float end, float r) {
    return (end - start) * r * r * (kBackPlusOne * r - kBack) + start;
}

float KTween::CalculateEaseOutBack(float start, float end, float r) {
    const float u = r - 1.0f;
    return (end - start) * (u * u * (kBackPlusOne * u + kBack) + 1.0f) + start;
}

float KTween::CalculateEaseInOutBack(float start, float end, float r) {
    const float t = r * 2.0f;
    const float h = (end - start) / 2.0f;
    if (t < 1.0f) return h * (t * t) * (kBackInOutPlusOne * t - kBackInOut) + start;
    const float u = t - 2.0f;
    return h * (u * u * (kBackInOutPlusOne * u + kBackInOut) + 2.0f) + start;
}

float KTween::CalculateEaseInElastic(float start, float end, float r) {
    const float d = end - start;
    if (r == 0.0f) return start;
    if (r == 1.0f) return d + start;
    const float u = r - 1.0f;
    return -(d * Pow2(10.0f * u) * std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod)) + start;
}

float KTween::CalculateEaseOutElastic(float start, float end, float r) {
    const float d = end - start;
    if (r == 0.0f) return start;
    if (r == 1.0f) return d + start;
    return d * Pow2(-10.0f * r) * std::sin((r - kElasticShift) * kTwoPi / kElasticPeriod) + d + start;
}

float KTween::CalculateEaseInOutElastic(float start, float end, float r) {
    const float d = end - start;
    if (r == 0.0f) return start;
    const float t = r * 2.0f;
    if (t == 2.0f) return d + start;
    const float u = t - 1.0f;
    const float wave = std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod);
    if (t < 1.0f) return -0.5f * (d * Pow2(10.0f * u) * wave) + start;
    return d * Pow2(-10.0f * u) * wave * 0.5f + d + start;
}

float KTween::CalculateEaseSpring(float start, float end, float r) {
    const float v = Clamp01(r);
    const float swing = std::sin(v * kPiF * (2.5f * (v * v * v) + 0.2f)) * std::pow(1.0f - v, 2.2f);
    return (end - start) * (1.0f + 1.2f * (1.0f - v)) * (v + swing) + start;
}

}  // namespace ardeno
