// Tween initialisation, closest turn, setters and controls: what a new use starts from and what
// each operation changes.
#include "tween_support.h"

namespace ardeno {
namespace {

using I = KTweenInspector;

// GetClosestRotation returns the end angle moved by a whole turn where that brings it nearer to
// the start: from 0 the end 350 becomes -10, and from 350 the end 10 becomes 370. An end less than
// half a turn away, such as 0 to 90, stays as given.
TEST(KTweenClosestRotation, TakesTheShortWayWithItsTieBreaks) {
    struct Case {
        float from, to, expected;
    };
    // A difference of exactly half a turn is shifted too, so 0 to 180 gives -180 and 180 to 0
    // gives 360. The shift is a single turn and no full reduction: 0 to 720 gives 360, not 0.
    for (const Case c : {Case{0, 350, -10}, Case{350, 10, 370}, Case{0, 90, 90}, Case{0, 180, -180},
                         Case{180, 0, 360}, Case{0, 720, 360}, Case{10, -350, 10}})
        EXPECT_EQ(KTween::GetClosestRotation(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(KTweenInitialize, RotationEndsTakeTheClosestTurnOnTheUsedComponentsOnly) {
    KTween t;
    // The two flags before the action type say whether the second, or the second and third,
    // components are in use. Here all three are, so the 270 in y becomes 270 - 360 = -90, and the
    // stored difference has to be taken after that change.
    t.Initialize({0, 0, 0}, {0, 270, 0}, 1, false, true, KTweenActionType::TRANSFORM_ROTATION);
    ExpectNear(I::To(t), {0, -90, 0}, 0);
    ExpectNear(I::Diff(t), {0, -90, 0}, 0);
    // With both flags false only x is used: 350 becomes -10, while y and z are stored as 0 instead
    // of being turned.
    t.Initialize({0, 0, 0}, {350, 350, 350}, 1, false, false, KTweenActionType::TRANSFORM_ROTATION_LOCAL);
    ExpectNear(I::To(t), {-10, 0, 0}, 0);
    // The action type decides whether ends count as angles, so a position of 300 keeps its value.
    t.Initialize({0, 0, 0}, {300, 0, 0}, 1, false, true, KTweenActionType::TRANSFORM_POSITION);
    ExpectNear(I::To(t), {300, 0, 0}, 0);
}

TEST_F(TweenTest, ANewUseStartsFromTheDefaultsWhateverTheLastUseSet) {
    SceneObject* target = world.CreateObject("target");
    SceneObject* guard = world.CreateObject("guard");
    KTween t;
    t.Initialize(&target->GetTransform(), {0, 0, 0}, {1, 1, 1}, 2, false, true,
                 KTweenActionType::TRANSFORM_POSITION);
    // Each setting is moved away from its default, with the guard registered both for the callback
    // and for monitoring, so that a field the next Initialize forgets to reset shows up below.
    t.SetPingPong(true)
        ->SetUseDelayOnLoop(true)
        ->SetUseDelayOnPingPong(true)
        ->SetOrientToPath(true)
        ->SetOnFinish([] {}, guard)
        ->SetAutoDispose(guard)
        ->SetEaseType(KTweenEaseType::EASE_IN_BACK)
        ->SetLoopCount(4)
        ->SetDelay(3)
        ->Play();
    // No Dispose comes in between, so Initialize alone has to clear the earlier use. This form
    // takes no target, hence a target or monitored object found afterwards could only be a
    // leftover.
    t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);

    bool pingPong, delayLoop, delayPingPong, orient;
    I::Flags(t, pingPong, delayLoop, delayPingPong, orient);
    EXPECT_FALSE(pingPong || delayLoop || delayPingPong || orient);
    EXPECT_FALSE(I::AnyCheck(t) || I::HasCallbacks(t) || I::Monitors(t) || I::HasTarget(t));
    // A freshly initialised tween is paused and waits for Play, even though the last use was
    // already playing.
    EXPECT_TRUE(I::Paused(t));
    EXPECT_EQ(I::Ease(t), KTweenEaseType::LINEAR);
    EXPECT_EQ(I::LoopTotal(t), 1u);
    EXPECT_EQ(I::TickDelay(t), 0.0f);
    EXPECT_TRUE(t.isAutoDispose() && t.isKTweenActive() && !t.isKTweenFinished());
}

TEST_F(TweenTest, AMissingTargetLeavesTheTweenWithoutTargetOrMonitoring) {
    SceneObject* gone = world.CreateObject("gone");
    Graphic* graphic = gone->AddBehaviour<Graphic>();
    // No frame runs after this, so the graphic is destroyed while its pointer is still held.
    // Initialize has to recognise that state as well as the plain null pointer used further down.
    world.Destroy(gone);
    KTween t;
    t.Initialize(graphic, {0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::ALPHA_UI);
    EXPECT_FALSE(I::HasTarget(t) || I::Monitors(t));
    // A tween from 0 to 1 does not report -1 at half time, so this start value reveals a callback
    // that was never called.
    float seen = -1;
    t.SetOnUpdateFloat([&](float v) { seen = v; })->Play();
    t.Update(0.5f, 0.5f);  // runs and reports, writes nowhere
    EXPECT_FLOAT_EQ(seen, 0.5f);
    KTween none;
    // The cast picks the Transform overload, as a bare nullptr does not say which target type is
    // meant.
    none.Initialize(static_cast<Transform*>(nullptr), {0, 0, 0}, {1, 0, 0}, 1, false, false,
                    KTweenActionType::TRANSFORM_POSITION);
    EXPECT_FALSE(I::HasTarget(none) || I::Monitors(none));
}

TEST(KTweenControl, DelayPlayRestartStopResumeAndDispose) {
    KTween t;
    t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    t.SetDelay(0.5f)->Play();
    // The delay is used up before the tween advances: 0.5 - 0.2 leaves 0.3. Restart(false) keeps
    // that remainder, whereas Play puts back the full 0.5.
    t.Update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(I::TickDelay(t), 0.3f);
    t.Restart(false);
    EXPECT_FLOAT_EQ(I::TickDelay(t), 0.3f);
    t.Play();
    EXPECT_FLOAT_EQ(I::TickDelay(t), 0.5f);

    // Stop sets two states, finished and paused, and Resume undoes just the second. A stopped
    // tween therefore does not run on after Resume alone.
    t.Stop();
    EXPECT_TRUE(t.isKTweenFinished() && I::Paused(t));
    t.Resume();
    EXPECT_TRUE(t.isKTweenFinished() && !I::Paused(t));  // Resume clears only the pause

    // Registered right before Dispose, so the check below proves that disposing drops callbacks
    // too.
    t.SetOnFinish([] {});
    t.Dispose();
    EXPECT_FALSE(t.isKTweenActive() || t.isKTweenFinished() || I::HasCallbacks(t) || I::HasTarget(t));
}

TEST_F(TweenTest, MonitoringAndTheOneArgumentSettersKeepWhatTheyDoNotName) {
    SceneObject* guard = world.CreateObject("guard");
    KTween t;
    t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    t.SetAutoDispose(false);
    EXPECT_FALSE(t.isAutoDispose());
    // The overload taking an object starts monitoring it. From then on passing false no longer
    // turns auto-dispose off, because the monitored object still counts.
    t.SetAutoDispose(guard);
    t.SetAutoDispose(false);
    EXPECT_TRUE(t.isAutoDispose());  // monitoring counts as auto-dispose

    // b replaces a but stays guarded by the object a was registered with.
    KTween u;
    u.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    int calls = 0;
    // The first callback would add 100 and the second 1, so the final count tells which of them
    // ran. Zero means that neither did.
    u.SetOnFinish([&] { calls += 100; }, guard)->SetOnFinish([&] { ++calls; })->Play();
    world.Destroy(guard);
    // Two seconds pass the end of the one-second tween. The callback is held back because its
    // guard is gone, yet the tween still ends up inactive.
    u.Update(2, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(u.isKTweenActive());
}

TEST(KTweenConfig, NegativeOrNonFiniteTimesCountAsZero) {
    KTween t;
    t.Initialize({0, 0, 0}, {10, 0, 0}, -4, false, false, KTweenActionType::NONE);
    EXPECT_EQ(I::TimeLength(t), 0.0f);
    // NaN compares false with every number, so a plain test for less than zero would let it
    // through. Infinity, tried below as a duration, likewise becomes 0.
    t.SetDelay(std::nanf(""));
    EXPECT_EQ(I::TickDelay(t), 0.0f);
    t.SetDelay(-1);
    EXPECT_EQ(I::TickDelay(t), 0.0f);
    t.Initialize({0, 0, 0}, {10, 0, 0}, INFINITY, false, false, KTweenActionType::NONE);
    EXPECT_EQ(I::TimeLength(t), 0.0f);
}

}  // namespace
}  // namespace ardeno
