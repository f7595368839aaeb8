// Hamming distances between 256-bit binary descriptors (32 bytes each), the inner loop of page
// matching. Uses the population-count instruction when the CPU has it (checked once at run time),
// a portable bit count otherwise. Never reads past the 32 bytes of each descriptor.
#pragma once

#include <cstdint>

namespace ardeno::recogniser {

inline constexpr int kDescriptorBytes = 32;

// Distance between two descriptors, 0..256.
int HammingDistance(const uint8_t* a, const uint8_t* b);

// A run of `count` descriptors (32 bytes each, back to back) with their entry ids.
struct DescriptorRun {
    const uint8_t* descriptors = nullptr;
    const uint32_t* ids = nullptr;
    uint32_t count = 0;
};

// The nearest entry seen and the nearest of the other entries, for a ratio test. An entry may be
// met more than once (several runs hold copies); it never counts as its own second.
struct NearestTwo {
    int best = 257;
    int second = 257;
    uint32_t bestId = 0;
};

// Every descriptor of the runs, in order, compared with `query` and folded into `nearest`.
void ScanRuns(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest);

bool HammingUsesPopcount();

// The kernels, for the dispatcher and for the tests that compare them.
int HammingDistancePortable(const uint8_t* a, const uint8_t* b);
int HammingDistancePopcount(const uint8_t* a, const uint8_t* b);
void ScanRunsPortable(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest);
void ScanRunsPopcount(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest);

}  // namespace ardeno::recogniser
