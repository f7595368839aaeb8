// KTween's easing entry points: the tween's Ease for its current ratio, the shake and punch shapes
// and their swing. The formulas themselves are in KTweenEaseFormulas.h. Runs once per tween per
// frame and allocates nothing; an ease type outside the table eases linearly.
#include "tween/KTweenEaseFormulas.h"

namespace ardeno {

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

Vector3 KTween::Ease() {
    return EaseInline();
}

// The swing of SHAKE and PUNCH: the end value given at initialisation is the amplitude around
// the start. On the first eased update of a use the end value becomes start + amplitude (so a
// zero start keeps it unchanged); it is not compounded on later updates.
Vector3 KTween::EaseOnCurve(const AnimationCurve& curve) {
    if (!isShapeAmplitudeSet) {
        hot->valueKTweenTo = hot->valueKTweenFrom + hot->valueKTweenTo;
        valueDiff = hot->valueKTweenTo - hot->valueKTweenFrom;
        isShapeAmplitudeSet = true;
    }
    const float c = curve.Evaluate(ratioKTween);
    return ktween_ease::Components(hot->valueKTweenFrom, valueDiff, isUseVector2 || isUseVector3,
                                   isUseVector3, [c](float a, float df) { return df * c + a; });
}

}  // namespace ardeno
