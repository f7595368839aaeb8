// The scan of descriptor runs for the nearest two entries, written once over a distance function
// and compiled by each kernel's file with its own instruction set. Private to those two files.
#pragma once

#include <cstddef>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::recogniser::detail {

template <typename Distance>
inline void ScanRunsWith(Distance distance, const uint8_t* query, const DescriptorRun* runs, int runCount,
                         NearestTwo& nearest) {
    int best = nearest.best, second = nearest.second;
    uint32_t bestId = nearest.bestId;
    for (int r = 0; r < runCount; ++r) {
        const DescriptorRun& run = runs[r];
        for (uint32_t i = 0; i < run.count; ++i) {
            const int d = distance(query, run.descriptors + static_cast<size_t>(i) * kDescriptorBytes);
            if (d >= second) continue;
            const uint32_t id = run.ids[i];
            if (d < best) {
                if (id != bestId) second = best;
                best = d;
                bestId = id;
            } else if (id != bestId) {
                second = d;
            }
        }
    }
    nearest = NearestTwo{best, second, bestId};
}

}  // namespace ardeno::recogniser::detail
