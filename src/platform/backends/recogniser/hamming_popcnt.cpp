// The Hamming kernels compiled for the population-count instruction. Only called after the
// dispatcher in hamming.cpp has checked that the CPU has the instruction.
#include <cstring>

#include "platform/backends/recogniser/hamming.h"
#include "platform/backends/recogniser/hamming_scan.h"

namespace ardeno::recogniser {

namespace {

inline int Distance(const uint8_t* a, const uint8_t* b) {
    uint64_t x[4], y[4];
    std::memcpy(x, a, 32);
    std::memcpy(y, b, 32);
    return __builtin_popcountll(x[0] ^ y[0]) + __builtin_popcountll(x[1] ^ y[1]) +
           __builtin_popcountll(x[2] ^ y[2]) + __builtin_popcountll(x[3] ^ y[3]);
}

struct PopcountDistance {
    int operator()(const uint8_t* a, const uint8_t* b) const { return Distance(a, b); }
};

}  // namespace

int HammingDistancePopcount(const uint8_t* a, const uint8_t* b) {
    return Distance(a, b);
}

void ScanRunsPopcount(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest) {
    detail::ScanRunsWith(PopcountDistance{}, query, runs, runCount, nearest);
}

}  // namespace ardeno::recogniser
