// Easing: values of every curve at sample ratios, the exact ends, the components a float tween
// computes, and the shake and punch swings.
#include <cmath>

#include "tween_support.h"

namespace ardeno {
namespace {

using E = KTweenEaseType;
using I = KTweenInspector;

// Packs start and end into x and reads x back. With the default ends 0 and 1 the result is the
// bare curve value at ratio r.
float At(E type, float r, float s = 0, float e = 1) {
    return I::EaseAt(type, {s, 0, 0}, {e, 0, 0}, r).x;
}

TEST(KTweenEase, ValuesAtSampleRatios) {
    struct Case {
        E type;
        float r, expected, tol;
    };
    // Ratio 0.5 lies on the second arc of the bounce, centred on 6/11 with its lowest point at
    // 0.75. That gives 0.75 + 7.5625 / 484 = 0.765625. The in and in-out bounce rows are derived
    // from this same value.
    const float bounceHalf = 0.75f + 7.5625f * (0.5f - 6.0f / 11.0f) * (0.5f - 6.0f / 11.0f);
    // In-out curves are sampled at 0.25 or 0.75, the middle of one half, where they equal a scaled
    // in or out curve: for the quad, 0.25 / 2 = 0.125 and 0.5 + 0.75 / 2 = 0.875. Back and elastic
    // curves leave the range 0 to 1 on purpose. The first spring row has a wider tolerance because
    // its expected value is rounded to four decimals.
    const Case cases[] = {
        {E::EASE_OUT_QUAD, 0.5f, 0.75f, 1e-6f},
        {E::EASE_IN_QUAD, 0.5f, 0.25f, 1e-6f},
        {E::EASE_IN_OUT_QUAD, 0.25f, 0.125f, 1e-6f},
        {E::EASE_IN_OUT_QUAD, 0.75f, 0.875f, 1e-6f},
        {E::EASE_IN_CUBIC, 0.5f, 0.125f, 1e-6f},
        {E::EASE_OUT_CUBIC, 0.5f, 0.875f, 1e-6f},
        {E::EASE_IN_OUT_CUBIC, 0.75f, 0.9375f, 1e-6f},
        {E::EASE_IN_QUART, 0.5f, 0.0625f, 1e-6f},
        {E::EASE_OUT_QUART, 0.5f, 0.9375f, 1e-6f},
        {E::EASE_IN_OUT_QUART, 0.25f, 0.03125f, 1e-6f},
        {E::EASE_IN_QUINT, 0.5f, 0.03125f, 1e-6f},
        {E::EASE_OUT_QUINT, 0.5f, 0.96875f, 1e-6f},
        {E::EASE_IN_OUT_QUINT, 0.75f, 0.984375f, 1e-6f},
        {E::EASE_IN_SINE, 0.5f, 1.0f - std::sqrt(0.5f), 1e-6f},
        {E::EASE_OUT_SINE, 0.5f, std::sqrt(0.5f), 1e-6f},
        {E::EASE_IN_OUT_SINE, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f, 1e-6f},
        {E::EASE_IN_EXPO, 0.0f, 1.0f / 1024.0f, 1e-7f},  // no special case at the ends
        {E::EASE_OUT_EXPO, 1.0f, 1.0f - 1.0f / 1024.0f, 1e-7f},
        {E::EASE_IN_OUT_EXPO, 0.5f, 0.5f, 1e-6f},
        {E::EASE_IN_CIRC, 0.5f, 1.0f - std::sqrt(0.75f), 1e-6f},
        {E::EASE_OUT_CIRC, 0.5f, std::sqrt(0.75f), 1e-6f},
        {E::EASE_IN_OUT_CIRC, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f, 1e-6f},
        {E::EASE_OUT_BOUNCE, 0.5f, bounceHalf, 1e-6f},
        {E::EASE_OUT_BOUNCE, 1.0f, 1.0f, 1e-6f},
        {E::EASE_IN_BOUNCE, 0.5f, 1.0f - bounceHalf, 1e-6f},
        {E::EASE_IN_OUT_BOUNCE, 0.75f, 0.5f + bounceHalf / 2.0f, 1e-6f},
        {E::EASE_IN_BACK, 0.5f, -0.0876975f, 1e-6f},
        {E::EASE_OUT_BACK, 0.5f, 1.0876975f, 1e-6f},
        {E::EASE_IN_OUT_BACK, 0.25f, -0.0996818f, 1e-6f},
        {E::EASE_OUT_ELASTIC, 0.5f, 1.0f + 1.0f / 64.0f, 1e-6f},
        {E::EASE_IN_ELASTIC, 0.5f, -1.0f / 64.0f, 1e-6f},
        {E::EASE_SPRING, 0.5f, 1.0508f, 1e-3f},
        {E::EASE_SPRING, 3.0f, 1.0f, 0.0f},  // the ratio is clamped first
    };
    // The cast to int is for the failure message, since a scoped enum has no stream output of its
    // own.
    for (const Case& c : cases)
        EXPECT_NEAR(At(c.type, c.r), c.expected, c.tol) << static_cast<int>(c.type) << " at " << c.r;
}

// Compared for equality, because an exponential term alone would leave a remainder of the span at
// the ends, as the 1/1024 of the expo rows above shows. Ends of 2 and 5 make sure the exactness
// does not depend on starting at 0.
TEST(KTweenEase, ElasticAndSpringEndsAreExact) {
    for (E type : {E::EASE_IN_ELASTIC, E::EASE_OUT_ELASTIC, E::EASE_IN_OUT_ELASTIC, E::EASE_SPRING}) {
        EXPECT_EQ(At(type, 0.0f, 2, 5), 2.0f) << static_cast<int>(type);
        EXPECT_EQ(At(type, 1.0f, 2, 5), 5.0f) << static_cast<int>(type);
    }
}

TEST(KTweenEase, ANonZeroStartShiftsEveryCurve) {
    // f(s, e, r) = s + (e - s) · f(0, 1, r) for every formula with a start and an end.
    for (int type = 2; type <= 32; ++type)
        for (float r : {0.1f, 0.45f, 0.8f})
            EXPECT_NEAR(At(static_cast<E>(type), r, 3, 7), 3 + 4 * At(static_cast<E>(type), r), 1e-5f)
                << type << " at " << r;
}

TEST(KTweenEase, FloatTweensComputeOnlyTheirFirstComponentExceptWhenLinear) {
    // Each component has its own start and span, so a mixed-up component shows. At a curve value
    // of 0.25 they give 0.25, 1 + 2 * 0.25 = 1.5 and 2 + 3 * 0.25 = 2.75.
    const Vector3 s{0, 1, 2}, e{1, 3, 5};
    // Components that are not computed come back as 0 and not as their start value, so the user of
    // a float tween may read x alone. LINEAR ignores the flags and fills all three.
    ExpectNear(I::EaseAt(E::EASE_IN_QUAD, s, e, 0.5f), {0.25f, 0, 0}, 1e-6f);
    ExpectNear(I::EaseAt(E::EASE_IN_QUAD, s, e, 0.5f, true, false), {0.25f, 1.5f, 0}, 1e-6f);
    ExpectNear(I::EaseAt(E::EASE_IN_QUAD, s, e, 0.5f, false, true), {0.25f, 1.5f, 2.75f}, 1e-6f);
    ExpectNear(I::EaseAt(E::LINEAR, s, e, 0.5f), {0.5f, 2, 3.5f}, 1e-6f);
}

TEST(KTweenEase, ShakeAndPunchSwingAroundTheStartByTheEndValue) {
    KTween shake;
    // The end value acts as the amplitude and is not a place to arrive at. Over one duration the
    // shake makes one full sine swing: 2 at a quarter, 0 at half, -2 at three quarters and back to
    // the start.
    shake.Initialize({0, 0, 0}, {2, 0, 0}, 1, false, false, KTweenActionType::NONE);
    std::vector<float> seen;
    shake.SetEaseType(E::SHAKE)->SetOnUpdateFloat([&](float v) { seen.push_back(v); })->Play();
    for (int i = 0; i < 4; ++i) shake.Update(0.25f, 0.25f);
    // ASSERT stops the test here, as the indexing below needs all four values.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 2);
    EXPECT_NEAR(seen[1], 0, 1e-6);
    EXPECT_FLOAT_EQ(seen[2], -2);
    EXPECT_NEAR(seen[3], 0, 1e-6);

    // Around a non-zero start the amplitude stays the end value: it does not grow frame by frame.
    KTween around;
    // With start 5 and amplitude 2 the first quarter of a loop peaks at 5 + 2 = 7. Four updates
    // make one loop, so every fourth value, beginning with the first, is such a peak.
    around.Initialize({5, 0, 0}, {2, 0, 0}, 1, false, false, KTweenActionType::NONE);
    seen.clear();
    around.SetEaseType(E::SHAKE)
        ->SetLoopCount(3)
        ->SetOnUpdateFloat([&](float v) { seen.push_back(v); })
        ->Play();
    for (int i = 0; i < 12; ++i) around.Update(0.25f, 0.25f);
    for (size_t i = 0; i < seen.size(); i += 4) EXPECT_FLOAT_EQ(seen[i], 7) << i;

    KTween punch;
    punch.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    float value = 0;
    punch.SetEaseType(E::PUNCH)->SetOnUpdateFloat([&](float v) { value = v; })->Play();
    punch.Update(0.112586f, 0.112586f);
    EXPECT_NEAR(value, 0.9976035f, 1e-5);
    // The step goes beyond the duration, and the punch settles exactly on its start value 0, not
    // on the 1 passed as its end.
    punch.Update(2, 2);
    EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace ardeno
