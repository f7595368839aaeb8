// The audio mixer on the device's thread: a callback allocates nothing, and a request longer than
// the mixer's block comes out as one long mix would (voices loop and end across blocks). The
// counting allocator replaces the global one for this test executable; it only counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/backends/sdl/audio_mixer.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Every form without an alignment is replaced, so that each allocation and its release meet the
// same allocator (the library's temporary buffers use the non-throwing form, arrays their own).
namespace {
void* Allocate(std::size_t size) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace ardeno::sdl {
namespace {

TEST(Mixer, ACallbackAllocatesNothingAndLongRequestsMixAcrossBlocks) {
    // The counter sees allocations (through a volatile pointer, so an optimiser cannot drop the pair).
    const long seen = gAllocations.load();
    int* volatile probe = new int(1);
    delete probe;
    ASSERT_GT(gAllocations.load(), seen);

    // A looping clip of 700 frames counting up, and a one-shot clip of 1,300 frames at half volume.
    auto loopData = std::make_shared<AudioData>();
    loopData->sampleRate = 48000;
    loopData->channels = 1;
    for (int i = 0; i < 700; ++i) loopData->samples.push_back(static_cast<int16_t>(i));
    auto shotData = std::make_shared<AudioData>();
    shotData->sampleRate = 48000;
    shotData->channels = 2;
    shotData->samples.assign(1300 * 2, 2000);
    std::vector<Voice> voices(2);
    voices[0].clip = std::make_shared<AudioClip>("Audio/Loop", loopData, loopData->DurationSeconds());
    voices[0].loop = true;
    voices[1].clip = std::make_shared<AudioClip>("Audio/Shot", shotData, shotData->DurationSeconds());
    voices[1].volume = 0.5f;
    std::vector<int16_t> out(2000 * 2);

    const long before = gAllocations.load();
    MixVoices(voices, out.data(), 2000, 48000);
    EXPECT_EQ(gAllocations.load() - before, 0);

    for (int i = 0; i < 2000; ++i) {
        const int expected = i % 700 + (i < 1300 ? 1000 : 0);
        ASSERT_EQ(out[static_cast<size_t>(i) * 2], expected) << "frame " << i;
        ASSERT_EQ(out[static_cast<size_t>(i) * 2 + 1], expected) << "frame " << i;
    }
    EXPECT_FALSE(voices[0].finished);
    EXPECT_TRUE(voices[1].finished);
}

}  // namespace
}  // namespace ardeno::sdl
