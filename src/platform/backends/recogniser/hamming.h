// Hamming distances between 256-bit binary descriptors (32 bytes each), the inner loop of page
// matching. Uses the population-count instruction when the CPU has it (checked once at run time),
// a portable bit count otherwise. Never reads past the 32 bytes of each descriptor.
#pragma once

#include <cstdint>

namespace ardeno::recogniser {

inline constexpr int kDescriptorBytes = 32;

// Distance between two descriptors, 0..256.
int HammingDistance(const uint8_t* a, const uint8_t* b);

// For each of `count` candidates (indices into `base`, rows of 32 bytes) the distance to `query`.
void HammingDistances(const uint8_t* query, const uint8_t* base, const uint32_t* candidates, int count,
                      int* distances);

bool HammingUsesPopcount();

// The two kernels, for the dispatcher and for the tests that compare them.
int HammingDistancePortable(const uint8_t* a, const uint8_t* b);
int HammingDistancePopcount(const uint8_t* a, const uint8_t* b);
void HammingDistancesPopcount(const uint8_t* query, const uint8_t* base, const uint32_t* candidates,
                              int count, int* distances);

}  // namespace ardeno::recogniser
