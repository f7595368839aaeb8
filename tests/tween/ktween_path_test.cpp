// Multi-point values: control points of open and closed lists, the spline through them, the
// progress mapping, rotation lists, short lists, overshooting ratios and turning along the path.
#include <cmath>

#include "tween_support.h"

namespace ardeno {
namespace {

using I = KTweenInspector;

// The control points are the values plus one extra point at each end, which the spline needs as
// outer neighbours. An open list mirrors its ends: 2 * 1 - 5 = -3 in x before the first value and
// 2 * 5 - 1 = 9 after the last. The even spacing keeps the curve straight and its speed constant.
TEST(KTweenPath, TwoValuesMakeAStraightOpenLine) {
    std::vector<Vector3> values{{1, 2, 3}, {5, 2, -1}};
    KTween t;
    t.Initialize(values, 1, false, true, KTweenActionType::NONE);
    const auto& P = I::ControlPoints(t);
    ASSERT_EQ(P.size(), 4u);
    ExpectNear(P[0], {-3, 2, 7}, 0);  // 2A - B
    ExpectNear(P[3], {9, 2, -5}, 0);  // 2B - A
    for (float r : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
        ExpectNear(t.GetPoint(r), Vector3{1, 2, 3} + Vector3{4, 0, -4} * r);
}

// When the first and last values are equal, the outer points come from the other side of the loop:
// the last but one value goes in front and the second value behind. The curve then runs through
// the joint without a kink.
TEST(KTweenPath, EqualEndsCloseTheLoop) {
    std::vector<Vector3> values{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}};
    KTween t;
    t.Initialize(values, 1, false, true, KTweenActionType::NONE);
    const auto& P = I::ControlPoints(t);
    ExpectNear(P[0], {10, 10, 0}, 0);
    ExpectNear(P[5], {10, 0, 0}, 0);
    // Four values make three sections, so value i is reached at progress i / 3.
    for (int i = 0; i <= 3; ++i) ExpectNear(t.GetPoint(i / 3.0f), values[i]);
    EXPECT_NEAR(I::Ratios(t).front(), 0, 0);
    EXPECT_NEAR(I::Ratios(t).back(), 1, 1e-6);
}

TEST(KTweenPath, EverySectionTakesTheSameShareOfTime) {
    // The sections are 1 and 10 long, yet each takes half of the time. Progress 0.5 therefore lies
    // on the middle value, and the second section is covered much faster than the first.
    std::vector<Vector3> values{{0, 0, 0}, {1, 0, 0}, {11, 0, 0}};
    KTween t;
    t.Initialize(values, 1, false, true, KTweenActionType::NONE);
    ExpectNear(t.GetPoint(0.5f), {1, 0, 0});
    EXPECT_LT(t.GetPoint(0.25f).x, 1.0f);
    EXPECT_GT(t.GetPoint(0.75f).x, 1.0f);
}

TEST(KTweenPath, RotationListsTakeTheClosestTurnInTheCallersArray) {
    // Each angle is measured from its already adjusted predecessor, so the order matters. 350
    // becomes -10 first, and 20 is then only 30 away and stays. Measured from the original 350 it
    // would have become 380.
    std::vector<Vector3> values{{0, 0, 0}, {0, 350, 0}, {0, 20, 0}};
    KTween t;
    t.Initialize(values, 1, false, true, KTweenActionType::TRANSFORM_ROTATION);
    ExpectNear(values[1], {0, -10, 0}, 0);
    ExpectNear(values[2], {0, 20, 0}, 0);
}

TEST(KTweenPath, ShortListsAndOvershootStayOnThePath) {
    std::vector<Vector3> one{{4, 5, 6}};
    KTween t;
    t.Initialize(one, 1, false, true, KTweenActionType::NONE);
    for (float r : {0.0f, 0.5f, 1.0f}) ExpectNear(t.GetPoint(r), {4, 5, 6});

    // An empty list has no point to return, so GetPoint falls back to the origin.
    std::vector<Vector3> none;
    t.Initialize(none, 1, false, true, KTweenActionType::NONE);
    ExpectNear(t.GetPoint(0.5f), {0, 0, 0});

    std::vector<Vector3> line{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    t.Initialize(line, 1, false, true, KTweenActionType::NONE);
    // Easing can push the ratio outside 0 to 1, as EASE_IN_BACK does below 0. The mapping limits
    // it to that range and turns NaN into 0, and Interpolate limits its own argument again, so the
    // path is never continued past its ends.
    EXPECT_EQ(I::Map(t, -0.2f), 0.0f);
    EXPECT_EQ(I::Map(t, 1.3f), 1.0f);
    EXPECT_EQ(I::Map(t, NAN), 0.0f);
    ExpectNear(I::Interpolate(t, -5.0f), {0, 0, 0});
    ExpectNear(I::Interpolate(t, 7.0f), {20, 0, 0});
}

TEST_F(TweenTest, AnEmptyListWritesNothingToItsTarget) {
    SceneObject* target = world.CreateObject("target");
    // Away from the origin on purpose: GetPoint gives 0, 0, 0 for an empty list, so a write would
    // visibly move the target.
    target->GetTransform().localPosition = {3, 3, 3};
    std::vector<Vector3> none;
    KTween t;
    t.Initialize(&target->GetTransform(), none, 1, false, true, KTweenActionType::TRANSFORM_POSITION_LOCAL);
    t.Play();
    t.Update(0.5f, 0.5f);
    ExpectNear(target->GetTransform().localPosition, {3, 3, 3}, 0);
}

TEST_F(TweenTest, MultiPointTweenRunsTheEasedProgressAlongThePath) {
    SceneObject* target = world.CreateObject("target");
    std::vector<Vector3> values{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    KTween t;
    t.Initialize(&target->GetTransform(), values, 1, false, true, KTweenActionType::TRANSFORM_POSITION);
    t.SetEaseType(KTweenEaseType::EASE_IN_QUAD)->Play();
    // Easing comes before the path: half time gives 0.5 * 0.5 = 0.25, and that eased value, not
    // the time, is the progress used to look up the point.
    t.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(I::Ratio(t), 0.25f);
    ExpectNear(target->GetTransform().Position(), t.GetPoint(0.25f));
    t.Update(0.5f, 0.5f);
    ExpectNear(target->GetTransform().Position(), {10, 10, 0});
}

TEST_F(TweenTest, OrientToPathFacesAheadUntilTheVeryEnd) {
    SceneObject* target = world.CreateObject("target");
    std::vector<Vector3> values{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    KTween t;
    t.Initialize(&target->GetTransform(), values, 1, false, true, KTweenActionType::TRANSFORM_POSITION);
    t.SetOrientToPath(true)->Play();
    t.Update(0.1f, 0.1f);
    EXPECT_GT(target->GetTransform().Forward().x, 0.95f);  // the first section heads along +x
    // Brings the progress to 0.95, well inside the second section.
    t.Update(0.85f, 0.85f);
    const Vector3 late = target->GetTransform().Forward();
    EXPECT_GT(late.z, 0.9f);  // the last section heads along +z
    // At the end there is no point further ahead to look at, so the direction stored just before
    // has to remain.
    t.Update(0.05f, 0.05f);   // ratio 1: keeps the orientation it had
    ExpectNear(target->GetTransform().Forward(), late, 1e-6f);
}

TEST_F(TweenTest, OrientToPathOnAStartEndTweenFacesAlongItsLine) {
    SceneObject* canvasChild = world.CreateObject("rect");
    RectTransform* rect = canvasChild->AddBehaviour<RectTransform>();
    KTween t;
    // For a 2-vector target the direction becomes a turn about z: a line straight up along +y
    // means 90 degrees.
    t.Initialize(rect, {0, 0, 0}, {0, 10, 0}, 1, true, false, KTweenActionType::TRANSFORM_ANCHORED_POSITION);
    t.SetOrientToPath(true)->Play();
    t.Update(0.5f, 0.5f);
    EXPECT_NEAR(canvasChild->GetTransform().EulerAngles().z, 90.0f, 1e-3f);

    SceneObject* mover = world.CreateObject("mover");
    KTween u;
    // A Transform instead points its forward axis along the line from start to end, so the
    // difference 0, 0, -5 gives a forward of 0, 0, -1.
    u.Initialize(&mover->GetTransform(), {0, 0, 0}, {0, 0, -5}, 1, false, true,
                 KTweenActionType::TRANSFORM_POSITION_LOCAL);
    u.SetOrientToPath(true)->Play();
    u.Update(0.5f, 0.5f);
    ExpectNear(mover->GetTransform().Forward(), {0, 0, -1}, 1e-4f);
}

}  // namespace
}  // namespace ardeno
