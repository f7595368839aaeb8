// Shared helpers of the tween tests: read access to a tween's and the manager's private state,
// and a fixture with a world, a frame driver and a manager that is shut down after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "tween/KTween.h"
#include "tween/KTweenManager.h"

namespace ardeno {

// Reads private members directly, so KTween and KTweenManager have to grant it access, and
// renaming a field there means a change here.
struct KTweenInspector {
    // The from and to values, the tick and the length are reached through hot, which is
    // dereferenced unchecked; the other tween fields are read from the tween itself.
    static Vector3 From(const KTween& t) { return t.hot->valueKTweenFrom; }
    static Vector3 To(const KTween& t) { return t.hot->valueKTweenTo; }
    static Vector3 Diff(const KTween& t) { return t.valueDiff; }
    static float Tick(const KTween& t) { return t.hot->tick; }
    static float TickDelay(const KTween& t) { return t.tickDelay; }
    static float TimeLength(const KTween& t) { return t.hot->timeLength; }
    static float Ratio(const KTween& t) { return t.ratioKTween; }
    static int32_t Direction(const KTween& t) { return t.direction; }
    static uint32_t LoopCount(const KTween& t) { return t.loopCount; }
    static uint32_t LoopTotal(const KTween& t) { return t.loopTotal; }
    static bool Paused(const KTween& t) { return t.isPause(); }
    static KTweenEaseType Ease(const KTween& t) { return t.easeType; }
    // True when at least one of the five kinds of target is set, so a false result means that all
    // of them are clear.
    static bool HasTarget(const KTween& t) {
        return t.transform || t.audioSource || t.spriteRenderer || t.rect || t.graphic;
    }
    static bool HasCallbacks(const KTween& t) {
        return t.onFinish || t.onStartPingPong || t.onStartLoop || t.onUpdateFloat || t.onUpdateVector2 ||
               t.onUpdateVector3;
    }
    static bool Monitors(const KTween& t) { return t.isAutoDisposeUseMonitoredGO; }
    static bool AnyCheck(const KTween& t) {
        return t.isCheckOnFinish || t.isCheckOnStartPingPong || t.isCheckOnStartLoop ||
               t.isCheckOnUpdateFloat || t.isCheckOnUpdateVector2 || t.isCheckOnUpdateVector3;
    }
    // The answers come back through the references; the returned true is constant and says nothing
    // about the tween.
    static bool Flags(const KTween& t, bool& pingPong, bool& delayLoop, bool& delayPingPong, bool& orient) {
        pingPong = t._isPingPong;
        delayLoop = t.isUseDelayOnLoop;
        delayPingPong = t.isUseDelayOnPingPong;
        orient = t.isOrientToPath;
        return true;
    }
    static const std::vector<Vector3>& ControlPoints(const KTween& t) { return t.valuesKTweenFromTo; }
    static const std::vector<float>& Ratios(const KTween& t) { return t.lengthsRatioValues; }
    static float Map(const KTween& t, float r) { return t.GetMap(r); }
    static Vector3 Interpolate(KTween& t, float f) { return t.Interpolate(f); }

    // Ease dispatch for one ratio, through a float tween from `s` to `e` (or 3-vectors).
    static Vector3 EaseAt(KTweenEaseType type, Vector3 s, Vector3 e, float r, bool v2 = false,
                          bool v3 = false) {
        // The ratio is written straight into a temporary tween, so no update, delay or loop takes
        // part and Ease sees exactly r. With both vector flags false it works as a float tween.
        KTween t;
        t.Initialize(s, e, 1.0f, v2, v3, KTweenActionType::NONE);
        t.SetEaseType(type);
        t.ratioKTween = r;
        return t.Ease();
    }

    // Manager state.
    static bool PoolExists() { return KTweenManager::isInitializedKTweens; }
    static int32_t PoolSize() { return KTweenManager::maxKTweens; }
    static SceneObject* ManagerObject() { return KTweenManager::goKTweenManager.Get(); }
    static size_t Listed() { return KTweenManager::kTweenActived.Size(); }
    // Compares addresses, not contents, and gives -1 for a tween outside the pool, such as one a
    // test declares locally.
    static int32_t SlotOf(const KTween* t) {
        for (int32_t i = 0; i < KTweenManager::maxKTweens; ++i)
            if (&KTweenManager::kTweens[i] == t) return i;
        return -1;
    }
    // The index is not checked; it has to lie from 0 to PoolSize() - 1.
    static KTween& Slot(int32_t i) { return KTweenManager::kTweens[i]; }
    static Vector3 EulerOf(Quaternion q) { return KTweenManager::GetEulerAnglesFromQuaternion(q); }
};

class TweenTest : public ::testing::Test {
protected:
    // Time and log settings are static and outlive a single test, so each test sets them afresh.
    void SetUp() override {
        Time::Reset();
        Log::SetEchoToStderr(false);
    }
    // GoogleTest calls this before it destroys the fixture, so the manager shuts down while the
    // world member still exists.
    void TearDown() override { KTweenManager::Shutdown(); }

    // One whole frame in order: the time step is set first so that the update steps read the new
    // dt, and EndFrame closes the frame after them.
    void Frame(float dt) {
        Time::BeginFrame(dt);
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.RunAfterUpdateStep();
        world.EndFrame();
    }

    World world;
};

// The tolerance holds for each component, not for the distance. A failed component does not stop
// the check of the others.
inline void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace ardeno
