// The Hamming kernel compiled for the population-count instruction. Only called after the
// dispatcher in hamming.cpp has checked that the CPU has the instruction.
#include <cstring>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::recogniser {

namespace {

inline int Distance(const uint8_t* a, const uint8_t* b) {
    uint64_t x[4], y[4];
    std::memcpy(x, a, 32);
    std::memcpy(y, b, 32);
    return __builtin_popcountll(x[0] ^ y[0]) + __builtin_popcountll(x[1] ^ y[1]) +
           __builtin_popcountll(x[2] ^ y[2]) + __builtin_popcountll(x[3] ^ y[3]);
}

}  // namespace

int HammingDistancePopcount(const uint8_t* a, const uint8_t* b) {
    return Distance(a, b);
}

void HammingDistancesPopcount(const uint8_t* query, const uint8_t* base, const uint32_t* candidates,
                              int count, int* distances) {
    for (int i = 0; i < count; ++i)
        distances[i] = Distance(query, base + static_cast<size_t>(candidates[i]) * kDescriptorBytes);
}

}  // namespace ardeno::recogniser
