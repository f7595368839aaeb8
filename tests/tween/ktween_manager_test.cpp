// The manager: pool creation with its surviving object, slot order, exhaustion, stale entries,
// the per-frame pass and the whole-pool controls, also from inside callbacks and before the pool.
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tween_support.h"

namespace ardeno {
namespace {

using I = KTweenInspector;

TEST_F(TweenTest, TheFirstRequestCreatesThePoolAndItsSurvivingObject) {
    EXPECT_FALSE(I::PoolExists());
    EXPECT_EQ(world.FindFirst<KTweenManager>(), nullptr);
    KTween* t = KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(I::PoolSize(), 100);
    EXPECT_EQ(I::SlotOf(t), 1);
    ASSERT_NE(I::ManagerObject(), nullptr);
    EXPECT_EQ(I::ManagerObject()->Name(), "KTween Manager");
    EXPECT_EQ(I::ManagerObject()->Space(), ObjectSpace::Persistent);
    world.DestroySceneObjects();  // a scene load
    EXPECT_NE(I::ManagerObject(), nullptr);
}

TEST_F(TweenTest, PoolSizeIsSetOnlyBeforeThePoolExistsAndOnlyToAUsableSize) {
    ScopedLogCapture log;
    KTweenManager::Initialize(0);
    KTweenManager::Initialize(-5);
    EXPECT_EQ(I::PoolSize(), 100);
    EXPECT_EQ(log.Lines().size(), 2u);
    KTweenManager::Initialize(10);
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    KTweenManager::Initialize(50);
    EXPECT_EQ(I::PoolSize(), 10);
}

TEST_F(TweenTest, SlotsAreHandedOutInOrderAndExhaustionYieldsNone) {
    KTweenManager::Initialize(3);
    std::vector<int32_t> slots;
    for (int i = 0; i < 3; ++i) slots.push_back(I::SlotOf(KTweenManager::ValueFromTo(0.0f, 1.0f, 1)));
    EXPECT_EQ(slots, (std::vector<int32_t>{1, 2, 0}));
    ScopedLogCapture log;
    EXPECT_EQ(KTweenManager::ValueFromTo(0.0f, 1.0f, 1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "All KTween are active!"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(I::Listed(), 3u);
    // A free slot is found by walking on from the slot handed out last.
    I::Slot(2).Dispose();
    EXPECT_EQ(I::SlotOf(KTweenManager::ValueFromTo(0.0f, 1.0f, 1)), 2);
}

TEST_F(TweenTest, AStaleEntryIsDroppedAndNeverUpdatesTheSlotsNextUseTwice) {
    KTween* first = KTweenManager::ValueFromTo(0.0f, 10.0f, 10);
    first->Dispose();
    // Walk the search round to the same slot again while its first entry is still listed.
    KTweenManager::Initialize(2);
    KTween* again = nullptr;
    for (int i = 0; i < 100 && again != first; ++i) {
        again = KTweenManager::ValueFromTo(0.0f, 10.0f, 10);
        if (again != first) again->Dispose();
    }
    ASSERT_EQ(again, first);
    int updates = 0;
    first->SetOnUpdateFloat([&](float) { ++updates; });
    Frame(0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(I::Listed(), 1u);
}

TEST_F(TweenTest, ThePassUpdatesInHandOutOrderAndDropsDisposedTweens) {
    SceneObject* target = world.CreateObject("target");
    KTweenManager::MoveLocalPosition(&target->GetTransform(), {0, 0, 0}, {10, 0, 0}, 1);
    KTween* later = KTweenManager::MoveLocalPosition(&target->GetTransform(), {0, 0, 0}, {20, 0, 0}, 1);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(target->GetTransform().localPosition.x, 10.0f);  // the later one wrote last
    later->Dispose();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(target->GetTransform().localPosition.x, 7.5f);
    EXPECT_EQ(I::Listed(), 1u);
    Frame(0.5f);  // the first finishes and disposes itself in the same pass
    EXPECT_EQ(I::Listed(), 0u);
}

// Through the pass, a live target is what keeps a tween going only when the target is on the
// monitored object: the tween is disposed exactly when its monitored object is gone.
TEST_F(TweenTest, ThePassDisposesATweenWhenItsMonitoredObjectIsGoneAndOnlyThen) {
    enum class Gone { kTargetComponent, kTargetObject, kOtherMonitoredObject };
    for (Gone gone : {Gone::kTargetComponent, Gone::kTargetObject, Gone::kOtherMonitoredObject}) {
        SceneObject* owner = world.CreateObject("owner");
        Graphic* graphic = owner->AddBehaviour<Graphic>();
        SceneObject* other = world.CreateObject("other");
        KTween* t = KTweenManager::UIAlphaCrossFade(graphic, 0, 1, 10);
        if (gone == Gone::kOtherMonitoredObject) t->SetAutoDispose(other);
        Frame(1);
        EXPECT_FLOAT_EQ(graphic->color.a, 0.1f);
        if (gone == Gone::kTargetComponent)
            world.Destroy(graphic);
        else
            world.Destroy(gone == Gone::kTargetObject ? owner : other);
        Frame(1);  // the destroyed objects are freed at the end of this frame
        Frame(1);  // a write to a freed target here would show in the sanitizer run
        EXPECT_EQ(t->isKTweenActive(), gone == Gone::kTargetComponent) << static_cast<int>(gone);
        if (gone == Gone::kOtherMonitoredObject) {
            EXPECT_FLOAT_EQ(graphic->color.a, 0.1f);
        }
        t->Dispose();
    }
}

TEST_F(TweenTest, ATargetDestroyedByAnEarlierCallbackInThePassIsNotWrittenLaterInIt) {
    for (const bool wholeObject : {true, false}) {
        SceneObject* owner = world.CreateObject("owner");
        Graphic* graphic = owner->AddBehaviour<Graphic>();
        KTween* first = KTweenManager::ValueFromTo(0.0f, 1.0f, 1.5f);
        KTween* second = KTweenManager::UIAlphaCrossFade(graphic, 0, 1, 10);
        first->SetOnFinish([&] {
            if (wholeObject)
                world.Destroy(owner);
            else
                world.Destroy(graphic);
        });
        Frame(1);
        EXPECT_FLOAT_EQ(graphic->color.a, 0.1f);
        // The first tween ends in this pass and destroys the second's target before its turn;
        // the memory stays until the end of the frame, where the sanitizer run would see a write.
        Time::BeginFrame(1);
        world.RunUpdateStep();
        EXPECT_FLOAT_EQ(graphic->color.a, 0.1f) << wholeObject;
        EXPECT_EQ(second->isKTweenActive(), !wholeObject);
        world.EndFrame();
        Frame(1);
        KTweenManager::DisposeAll();
    }
}

TEST_F(TweenTest, AFinishedTweenWithoutAutoDisposeKeepsItsSlotAndIsNotUpdated) {
    int updates = 0;
    KTween* t = KTweenManager::ValueFromTo(0.0f, 1.0f, 0.5f);
    t->SetAutoDispose(false)->SetOnUpdateFloat([&](float) { ++updates; });
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(t->isKTweenActive());
    EXPECT_EQ(I::Listed(), 1u);
    t->Dispose();
    Frame(0.5f);
    EXPECT_EQ(I::Listed(), 0u);
}

TEST_F(TweenTest, PauseAllStopsThePassAndResumeAllDoesNotCatchUp) {
    std::vector<float> seen;
    KTweenManager::ValueFromTo(0.0f, 10.0f, 10)->SetOnUpdateFloat([&](float v) { seen.push_back(v); });
    Frame(1);
    KTweenManager::PauseAll();
    Frame(1);
    KTweenManager::ResumeAll();
    Frame(1);
    EXPECT_EQ(seen, (std::vector<float>{1, 2}));
}

TEST_F(TweenTest, DisposeAllEmptiesTheListAndRestartsAPausedManager) {
    KTween* a = KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    KTweenManager::PauseAll();
    KTweenManager::DisposeAll();
    EXPECT_EQ(I::Listed(), 0u);
    EXPECT_FALSE(a->isKTweenActive());
    EXPECT_TRUE(I::ManagerObject()->ActiveSelf());
}

TEST_F(TweenTest, DisposeAllFromACallbackEndsThePassSafely) {
    int laterUpdates = 0;
    KTween* fresh = nullptr;
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1)->SetOnUpdateFloat([&](float) {
        KTweenManager::DisposeAll();
        fresh = KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    });
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1)->SetOnUpdateFloat([&](float) { ++laterUpdates; });
    Frame(0.1f);
    EXPECT_EQ(laterUpdates, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(I::Listed(), 1u);
    float freshValue = -1;
    fresh->SetOnUpdateFloat([&](float v) { freshValue = v; });
    Frame(0.25f);
    EXPECT_FLOAT_EQ(freshValue, 0.25f);
}

TEST_F(TweenTest, ATweenStartedFromACallbackJoinsThisPassUnlessStartedByTheLastEntry) {
    std::vector<std::string> order;
    // a (not the last entry) starts c, which runs in the same pass; c (the last) starts d, which
    // waits for the next frame.
    KTweenManager::ValueFromTo(0.0f, 1.0f, 5)->SetOnUpdateFloat([&](float) {
        order.push_back("a");
        if (order.size() > 1) return;
        KTweenManager::ValueFromTo(0.0f, 1.0f, 5)->SetOnUpdateFloat([&](float) {
            order.push_back("c");
            if (order.size() > 3) return;
            KTweenManager::ValueFromTo(0.0f, 1.0f, 5)->SetOnUpdateFloat([&](float) { order.push_back("d"); });
        });
    });
    KTweenManager::ValueFromTo(0.0f, 1.0f, 5)->SetOnUpdateFloat([&](float) { order.push_back("b"); });
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "d"}));
}

TEST_F(TweenTest, WholePoolControlsBeforeThePoolExistDoNothing) {
    KTweenManager::PauseAll();
    KTweenManager::ResumeAll();
    KTweenManager::DisposeAll();
    EXPECT_FALSE(I::PoolExists());
    EXPECT_EQ(world.FindFirst<KTweenManager>(true), nullptr);
}

TEST_F(TweenTest, ALostManagerObjectIsMadeAgainOnTheNextRequest) {
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    world.Destroy(I::ManagerObject());
    KTween* t = KTweenManager::ValueFromTo(0.0f, 1.0f, 1);
    float seen = -1;
    t->SetOnUpdateFloat([&](float v) { seen = v; });
    Frame(0.5f);
    EXPECT_FLOAT_EQ(seen, 0.5f);
}

// The pass steps plain tweens by loops of its own (runs of one kind, stretches of one ease, turns
// of endless ping-pong made in place); a tween with an update callback takes the full update
// every frame. Both must write the same bits, across turns and after changes between frames that
// depend on the direction a turn left (pausing and resuming, another ease, ping-pong switched off).
TEST_F(TweenTest, ThePassWritesWhatTheFullUpdateWritesAcrossTurnsAndChanges) {
    using E = KTweenEaseType;
    struct Case {
        E ease;
        float length;
    };
    // Three of one ease in a row make a stretch; the others are lone entries of their kind.
    const Case cases[] = {{E::EASE_OUT_QUAD, 0.5f},     {E::EASE_OUT_QUAD, 0.7f},   {E::EASE_OUT_QUAD, 0.3f},
                          {E::EASE_IN_OUT_CUBIC, 0.4f}, {E::EASE_OUT_BOUNCE, 0.6f}, {E::LINEAR, 0.25f},
                          {E::EASE_IN_SINE, 0.45f}};
    struct Side {
        std::vector<Graphic*> graphics;
        std::vector<Transform*> transforms;
        std::vector<KTween*> tweens;
    };
    const auto start = [&](bool isFull) {
        Side side;
        for (const Case& c : cases) {
            SceneObject* object = world.CreateObject("target");
            side.graphics.push_back(object->AddBehaviour<Graphic>());
            side.transforms.push_back(&object->GetTransform());
            KTween* alpha = KTweenManager::UIAlphaCrossFade(side.graphics.back(), 0.1f, 0.9f, c.length);
            KTween* position =
                KTweenManager::MoveLocalPosition(side.transforms.back(), {1, 2, 3}, {-4, 5, 0.5f}, c.length);
            for (KTween* t : {alpha, position}) {
                t->SetEaseType(c.ease)->SetLoopCount(0)->SetPingPong(true);
                if (isFull) t->SetOnUpdateVector3([](Vector3) {});
                side.tweens.push_back(t);
            }
        }
        return side;
    };
    Side plain = start(false), full = start(true);
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (int frame = 0; frame < 240; ++frame) {
        for (Side* side : {&plain, &full})
            for (size_t i = 0; i < side->tweens.size(); ++i) {
                KTween* t = side->tweens[i];
                if (frame == 70) t->Pause();
                if (frame == 75) t->Resume();
                if (frame == 130) t->SetEaseType(cases[(i / 2 + 1) % std::size(cases)].ease);
                if (frame == 200 && i % 4 == 0) t->SetPingPong(false);
            }
        Frame(1.0f / 60.0f);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", case " + std::to_string(i));
            ASSERT_EQ(bits(plain.graphics[i]->color.a), bits(full.graphics[i]->color.a));
            const Vector3 p = plain.transforms[i]->localPosition, f = full.transforms[i]->localPosition;
            ASSERT_EQ(bits(p.x), bits(f.x));
            ASSERT_EQ(bits(p.y), bits(f.y));
            ASSERT_EQ(bits(p.z), bits(f.z));
        }
    }
}

}  // namespace
}  // namespace ardeno
