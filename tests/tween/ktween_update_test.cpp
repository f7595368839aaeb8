// The per-frame update: passes, delay and zero length, loops and ping-pong with the order of their
// callbacks, guarded callbacks, destroyed targets and callbacks that change the tween they run in.
#include <cmath>

#include "tween_support.h"

namespace ardeno {
namespace {

using I = KTweenInspector;

// A float tween without target that records every callback in order.
struct Recorded {
    // The callbacks write into events of the same object, so the constructor wires both members
    // together before any test sees them.
    KTween tween;
    std::vector<std::string> events;

    // The lambdas capture this, so a Recorded has to stay where it was built: a copy or a moved
    // object would still record into the old one. Only the x component carries a value, as both
    // vector flags are false.
    explicit Recorded(float from = 0, float to = 10, float length = 1) {
        tween.Initialize({from, 0, 0}, {to, 0, 0}, length, false, false, KTweenActionType::NONE);
        tween.SetOnUpdateFloat([this](float v) { events.push_back("v" + Short(v)); })
            ->OnStartPingPong([this](int32_t d) { events.push_back("pp" + std::to_string(d)); })
            ->OnStartLoop([this](uint32_t n) { events.push_back("loop" + std::to_string(n)); })
            ->SetOnFinish([this] { events.push_back("finish"); });
    }
    // Tenths as a whole number keep the expected strings free of rounding noise: 5.0 becomes "50"
    // and 10.0 becomes "100", so "v50" is half way from 0 to 10.
    static std::string Short(float v) { return std::to_string(static_cast<int>(std::lround(v * 10))); }
    // The scaled and the unscaled step are equal here, so these tests do not depend on which of
    // the two the tween reads.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) tween.Update(dt, dt);
    }
    std::string Joined() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

TEST(KTweenUpdate, OnePassWritesEachFrameThenTheExactEndAndFinishes) {
    Recorded r;
    r.tween.Play();
    std::vector<float> values;
    // This replaces the recording callback, which is why events holds nothing but "finish" at the
    // end.
    r.tween.SetOnUpdateFloat([&](float v) { values.push_back(v); });
    r.Steps(4, 0.3f);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 3, 1e-5);
    EXPECT_NEAR(values[1], 6, 1e-5);
    EXPECT_NEAR(values[2], 9, 1e-5);
    // Four steps of 0.3 s reach 1.2 s in a pass of 1 s. The comparison is exact because the last
    // write has to be the end value itself, neither an overshoot to 12 nor a rounded neighbour.
    EXPECT_EQ(values[3], 10.0f);
    EXPECT_EQ(r.Joined(), "finish");  // after the update callback of the last update
    EXPECT_FALSE(r.tween.isKTweenActive());
}

TEST(KTweenUpdate, DelayWritesNothingAndCarriesTheOverrunIntoThePass) {
    Recorded r;
    r.tween.SetDelay(0.5f)->Play();
    r.Steps(3, 0.2f);  // 0.2, 0.4 and 0.6 s: still waiting, or just done waiting
    EXPECT_EQ(r.Joined(), "");
    // The third step brings the wait to 0.6 s against a delay of 0.5 s. The 0.1 s left over
    // becomes the tick of the pass, but no value is written until the next update.
    EXPECT_NEAR(I::Tick(r.tween), 0.1f, 1e-6);
    r.Steps(1, 0.2f);
    EXPECT_EQ(r.Joined(), "v30");  // tick 0.3
}

TEST(KTweenUpdate, ZeroLengthWritesTheEndOnTheSecondUpdateWithOrWithoutDelay) {
    for (float delay : {0.0f, 0.5f}) {
        Recorded r(0, 10, 0);
        r.tween.SetDelay(delay)->Play();
        // With a delay of 0.5 s the first step of 0.3 s only waits and the second ends the wait at
        // 0.6 s, still silently, so the end value comes on the third update. Without delay it
        // comes on the second.
        const int waits = delay > 0 ? 1 : 0;
        r.Steps(waits + 1, 0.3f);
        EXPECT_EQ(r.Joined(), "") << delay;
        r.Steps(1, 0.3f);
        EXPECT_EQ(r.Joined(), "v100 finish") << delay;
    }
}

// A pass lasts 1 s and a step 0.5 s, so each pass takes two updates. When another loop follows,
// the closing update writes the start value instead of the end, then reports the loops that
// remain: "v0 loop2" after the first of three.
TEST(KTweenUpdate, LoopsAndPingPongCallBackInOrder) {
    struct Case {
        const char* name;
        // With ping-pong one loop is a pass forward and a pass back, so two loops take eight steps
        // where two plain ones would take four.
        uint32_t loops;
        bool pingPong;
        int steps;
        // The ping-pong callback receives the new direction, -1 for back and 1 for forward. At the
        // turn into a new loop it runs before the loop callback, hence "pp1 loop1".
        const char* expected;
    };
    const Case cases[] = {
        {"three passes", 3, false, 6, "v50 v0 loop2 v50 v0 loop1 v50 v100 finish"},
        {"ping-pong once", 1, true, 4, "v50 v100 pp-1 v50 v0 finish"},
        {"ping-pong twice", 2, true, 8, "v50 v100 pp-1 v50 v0 pp1 loop1 v50 v100 pp-1 v50 v0 finish"},
    };
    for (const Case& c : cases) {
        Recorded r;
        r.tween.SetLoopCount(c.loops)->SetPingPong(c.pingPong)->Play();
        r.Steps(c.steps, 0.5f);
        EXPECT_EQ(r.Joined(), c.expected) << c.name;
    }
}

TEST(KTweenUpdate, EndlessLoopReportsZeroAndNeverFinishes) {
    Recorded r;
    r.tween.SetLoopCount(0)->Play();
    // Forty steps of 0.25 s make ten passes of 1 s. A loop count of 0 means no end, and each wrap
    // reports 0 as the remaining count.
    r.Steps(40, 0.25f);
    EXPECT_TRUE(r.tween.isKTweenActive());
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "loop0"), 10);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "finish"), 0);
}

TEST(KTweenUpdate, DelayOnPingPongHoldsTheEndThenRunsAFullPassBack) {
    Recorded r;
    // The steps and lengths are exact in binary, so no overrun blurs the edges: two updates wait,
    // two run forward, two hold and two run back.
    r.tween.SetPingPong(true)->SetUseDelayOnPingPong(true)->SetDelay(1)->Play();
    r.Steps(4, 0.5f);  // 1 s delay, then the forward pass ends at 1.0 exactly
    EXPECT_EQ(r.Joined(), "v50 v100 pp-1");
    r.events.clear();
    r.Steps(2, 0.5f);  // holding at the end for the delay
    EXPECT_EQ(r.Joined(), "");
    r.Steps(2, 0.5f);
    EXPECT_EQ(r.Joined(), "v50 v0 finish");
}

TEST(KTweenUpdate, IgnoreTimeScaleAdvancesByTheUnscaledStep) {
    Recorded r;
    r.tween.SetIgnoreTimeScale(true)->Play();
    // The scaled step is 0, as in a stopped game, so the half-way value can only come from the
    // second argument.
    r.tween.Update(0.0f, 0.5f);
    EXPECT_EQ(r.Joined(), "v50");
}

TEST(KTweenUpdate, NegativeAndNonFiniteStepsCountAsZero) {
    Recorded r;
    r.tween.Play();
    r.tween.Update(0.5f, 0.5f);
    // Each bad step still calls back with the unchanged value 5.0. A NaN that got into the tick
    // would spoil the later values too.
    for (float bad : {-1.0f, NAN, INFINITY, -INFINITY}) r.tween.Update(bad, bad);
    EXPECT_EQ(r.Joined(), "v50 v50 v50 v50 v50");
}

TEST(KTweenUpdate, OnlyTheFirstSetUpdateCallbackRuns) {
    KTween t;
    t.Initialize({0, 0, 0}, {1, 2, 3}, 1, false, true, KTweenActionType::NONE);
    int floats = 0, vectors = 0;
    // The vector callback is set before the float one, yet the float one runs: first does not mean
    // the order of these calls.
    t.SetOnUpdateVector3([&](Vector3) { ++vectors; })->SetOnUpdateFloat([&](float) { ++floats; })->Play();
    t.Update(0.5f, 0.5f);
    EXPECT_EQ(floats, 1);
    EXPECT_EQ(vectors, 0);
}

TEST(KTweenUpdate, UnknownEaseEasesLinearlyAndUnknownActionStillCallsBack) {
    for (int ease : {35, 99}) {
        KTween t;
        t.Initialize({0, 0, 0}, {10, 20, 30}, 1, false, false, static_cast<KTweenActionType>(13));
        Vector3 seen;
        t.SetEaseType(static_cast<KTweenEaseType>(ease))
            ->SetOnUpdateVector3([&](Vector3 v) { seen = v; })
            ->Play();
        t.Update(0.25f, 0.25f);
        // A quarter of the way from zero to (10, 20, 30), although the tween was initialized
        // without either vector flag.
        ExpectNear(seen, {2.5f, 5, 7.5f});  // linear works on all three components
    }
}

TEST(KTweenUpdate, PingPongSwitchedOffDuringTheWayBackRunsForwardAgain) {
    Recorded r;
    r.tween.SetLoopCount(2)->SetPingPong(true)->Play();
    r.Steps(3, 0.5f);  // forward, turn, half way back
    r.tween.SetPingPong(false);
    // The way back still completes and writes v0, but no "pp1" follows because ping-pong is off by
    // then. The second loop is one forward pass, done after three of these five updates; the last
    // two add nothing.
    r.Steps(5, 0.5f);
    EXPECT_EQ(r.Joined(), "v50 v100 pp-1 v50 v0 loop1 v50 v100 finish");
}

TEST_F(TweenTest, GuardedUpdateCallbackDisposesAfterTheWriteAndNothingElseRuns) {
    SceneObject* target = world.CreateObject("target");
    SceneObject* guard = world.CreateObject("guard");
    KTween t;
    t.Initialize(&target->GetTransform(), {0, 0, 0}, {10, 0, 0}, 1, false, true,
                 KTweenActionType::TRANSFORM_POSITION_LOCAL);
    int calls = 0;
    t.SetOnUpdateFloat([&](float) { ++calls; }, guard)->SetOnFinish([&] { ++calls; })->Play();
    world.Destroy(guard);
    // The step passes the end of the 1 s tween, so the target gets the end value before the
    // missing guard is noticed. Neither the update nor the finish callback may run after that.
    t.Update(1.5f, 1.5f);
    EXPECT_EQ(target->GetTransform().localPosition.x, 10.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.isKTweenActive());
}

TEST_F(TweenTest, MissingMonitoredObjectDisposesWhenPausedOrWaitingWithoutWriting) {
    for (bool paused : {true, false}) {
        SceneObject* target = world.CreateObject("target");
        target->GetTransform().localPosition = {7, 0, 0};
        KTween t;
        t.Initialize(&target->GetTransform(), {0, 0, 0}, {10, 0, 0}, 1, false, true,
                     KTweenActionType::TRANSFORM_POSITION_LOCAL);
        // In the paused case Play is never called, since Initialize leaves the tween paused. The
        // other case is still inside its delay when the target goes.
        if (!paused) t.SetDelay(1)->Play();
        world.Destroy(target);
        t.Update(2, 2);
        EXPECT_FALSE(t.isKTweenActive()) << paused;
    }
}

TEST_F(TweenTest, NeverWritesToADestroyedTargetThatIsNotMonitored) {
    SceneObject* owner = world.CreateObject("owner");
    Graphic* graphic = owner->AddBehaviour<Graphic>();
    SceneObject* other = world.CreateObject("other");
    KTween t;
    t.Initialize(graphic, {0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::ALPHA_UI);
    t.SetAutoDispose(other)->Play();  // monitors another object than the target's
    // The monitored object stays alive, so nothing disposes the tween and it remains active with a
    // dead target.
    world.Destroy(graphic);
    t.Update(0.5f, 0.5f);  // must not touch the destroyed graphic (the sanitizer run checks)
    EXPECT_TRUE(t.isKTweenActive());
}

TEST(KTweenUpdate, FinishCallbackCannotKeepTheTweenRunning) {
    for (bool autoDispose : {true, false}) {
        KTween t;
        t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
        // Play inside the callback would undo a pause made before it, so the pause has to come
        // after the callback returns. Auto-dispose then decides whether the tween also becomes
        // inactive.
        t.SetAutoDispose(autoDispose)->SetOnFinish([&] { t.Play(); })->Play();
        t.Update(2, 2);
        EXPECT_TRUE(I::Paused(t));
        EXPECT_EQ(t.isKTweenActive(), !autoDispose);
    }
}

TEST(KTweenUpdate, CallbacksMayDisposeOrReplaceThemselvesSafely) {
    KTween t;
    t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    int first = 0, second = 0;
    t.SetOnUpdateFloat([&](float) {
         ++first;
         // The callback replaces itself while it runs. The new one must wait for the next update,
         // so each counter ends at 1.
         t.SetOnUpdateFloat([&](float) { ++second; });
     })->Play();
    t.Update(0.1f, 0.1f);
    t.Update(0.1f, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A callback that disposes its tween ends the update: no finish, nothing more.
    bool finished = false;
    t.SetOnUpdateFloat([&](float) { t.Dispose(); })->SetOnFinish([&] { finished = true; });
    // A step of 5 s would complete the pass and finish, had the update callback not disposed the
    // tween first.
    t.Update(5, 5);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(t.isKTweenActive());
    t.Update(5, 5);  // a disposed tween does nothing at all
    EXPECT_FALSE(finished);
}

TEST(KTweenUpdate, ACallbackThatHandsTheTweenOnLeavesTheNewUseAlone) {
    KTween t;
    t.Initialize({0, 0, 0}, {1, 0, 0}, 1, false, false, KTweenActionType::NONE);
    bool newFinish = false;
    // The closure still reads its captured t after Dispose, so the update has to keep the running
    // callable alive even when the tween drops or replaces it.
    t.SetOnFinish([&] {
         t.Dispose();
         t.Initialize({0, 0, 0}, {5, 0, 0}, 1, false, false, KTweenActionType::NONE);
         t.SetOnFinish([&] { newFinish = true; })->Play();
     })->Play();
    t.Update(2, 2);
    EXPECT_TRUE(t.isKTweenActive());
    EXPECT_FALSE(I::Paused(t));  // the old use's pause and dispose do not reach the new one
    t.Update(2, 2);
    EXPECT_TRUE(newFinish);
}

}  // namespace
}  // namespace ardeno
