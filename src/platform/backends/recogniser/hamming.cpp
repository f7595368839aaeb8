// Hamming distance dispatch: the population-count kernel when the CPU has the instruction (always
// in WebAssembly, whose base instruction set holds it), a portable bit count otherwise.
#include "platform/backends/recogniser/hamming.h"

#include <cstring>

#include "platform/backends/recogniser/hamming_scan.h"

namespace ardeno::recogniser {

namespace {

// Counts are summed in place over bit pairs, then nibbles, then bytes; the multiplication adds the
// eight byte counts into the top byte, which holds the largest sum, 64, with room to spare. A byte
// of 0xFF goes to 0xAA, 0x44, then 0x08.
inline int BitCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}

bool DetectPopcount() {
#if defined(__x86_64__) || defined(__i386__)
    // Fills the CPU data that the next line reads; needed here because this runs during static
    // initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
#elif defined(__wasm__)
    return true;
#else
    return false;
#endif
}

const bool kHasPopcount = DetectPopcount();

struct PortableDistance {
    int operator()(const uint8_t* a, const uint8_t* b) const { return HammingDistancePortable(a, b); }
};

}  // namespace

int HammingDistancePortable(const uint8_t* a, const uint8_t* b) {
    // Copied into words because the byte pointers need not be aligned for 64-bit reads.
    uint64_t x[4], y[4];
    std::memcpy(x, a, 32);
    std::memcpy(y, b, 32);
    return BitCount(x[0] ^ y[0]) + BitCount(x[1] ^ y[1]) + BitCount(x[2] ^ y[2]) + BitCount(x[3] ^ y[3]);
}

bool HammingUsesPopcount() {
    return kHasPopcount;
}

int HammingDistance(const uint8_t* a, const uint8_t* b) {
    return kHasPopcount ? HammingDistancePopcount(a, b) : HammingDistancePortable(a, b);
}

void ScanRunsPortable(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest) {
    // `nearest` is both input and output, so a scan can carry on from an earlier one.
    detail::ScanRunsWith(PortableDistance{}, query, runs, runCount, nearest);
}

void ScanRuns(const uint8_t* query, const DescriptorRun* runs, int runCount, NearestTwo& nearest) {
    if (kHasPopcount)
        ScanRunsPopcount(query, runs, runCount, nearest);
    else
        ScanRunsPortable(query, runs, runCount, nearest);
}

}  // namespace ardeno::recogniser
