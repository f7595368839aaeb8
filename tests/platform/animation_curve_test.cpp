// Animation curves: flat-tangent Hermite segments, tangents, and values outside the keys.
#include "platform/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ardeno {
namespace {

TEST(AnimationCurve, FlatKeysFollowSmoothStepBetweenNeighbours) {
    const AnimationCurve curve{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}};
    struct Case {
        float time, value;
    };
    // At 0.625 the segment runs from 0.25 to 0.75, so u = 0.75 and 3u² - 2u³ = 0.84375; going from
    // 1 to -1 gives 1 - 2 × 0.84375 = -0.6875.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.125f, 0.5f}, Case{0.25f, 1.0f}, Case{0.5f, 0.0f},
                         Case{0.625f, -0.6875f}, Case{0.75f, -1.0f}, Case{1.0f, 0.0f}})
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;
    // u = 0.25 inside the first segment: 3u² - 2u³.
    EXPECT_NEAR(curve.Evaluate(0.0625f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Only the two inner slopes, both 1, shape the segment; the zero slopes face outwards and have
    // no effect here.
    const AnimationCurve curve{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f);  // tangents of the line
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeysAndKeepsKeysSorted) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    // The later key is added first, so the checks below depend on AddKey sorting by time.
    curve.AddKey({1.0f, 4.0f});
    curve.AddKey({0.0f, 2.0f});
    EXPECT_EQ(curve.Keys().front().time, 0.0f);
    EXPECT_EQ(curve.Evaluate(-3.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 4.0f);
    // A NaN time gives the first key's value.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 2.0f);
}

}  // namespace
}  // namespace ardeno
