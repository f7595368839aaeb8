// Allocation: the per-frame pass allocates nothing and handing out a tween at most its list entry.
// The counting allocator replaces the global one for this test executable; it only counts.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tween_support.h"

namespace {
std::atomic<long> gAllocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ardeno {
namespace {

long Allocated(const std::function<void()>& work) {
    const long before = gAllocations.load();
    work();
    return gAllocations.load() - before;
}

TEST_F(TweenTest, ThePassAllocatesNothingAndHandOutAtMostItsEntry) {
    // The counter sees allocations (through a volatile pointer, so an optimiser cannot drop the pair).
    ASSERT_GT(Allocated([] {
                  int* volatile p = new int(1);
                  delete p;
              }),
              0);
    SceneObject* object = world.CreateObject("target");
    Graphic* graphic = object->AddBehaviour<Graphic>();
    KTweenManager::ValueFromTo(0.0f, 1.0f, 1)->Dispose();  // the pool exists from here on
    Frame(0.01f);
    int calls = 0;
    long handOut = 0;
    for (int i = 0; i < 50; ++i) {
        handOut =
            std::max(handOut, Allocated([&] {
                         KTweenManager::MoveLocalPosition(&object->GetTransform(), {0, 0, 0}, {1, 1, 1}, 2)
                             ->SetEaseType(static_cast<KTweenEaseType>(i % 36))
                             ->SetLoopCount(0)
                             ->SetPingPong(i % 2 == 0);
                         KTweenManager::UIColorCrossFadeTo(graphic, {0, 0, 0, 1}, 0.5f)
                             ->SetOnUpdateVector3([&calls](Vector3) { ++calls; });
                     }));
    }
    EXPECT_LE(handOut, 2);
    Frame(0.01f);  // settles the world's step order after the object changes above
    const long perFrames = Allocated([&] {
        for (int i = 0; i < 120; ++i) Frame(1.0f / 60.0f);
    });
    EXPECT_EQ(perFrames, 0);
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace ardeno
