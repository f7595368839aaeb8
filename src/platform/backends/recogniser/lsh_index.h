// A locality-sensitive hash index over 256-bit binary descriptors: several tables, each keyed by
// a fixed random choice of descriptor bits, probed at the query's key and at every key one bit
// away. Each table keeps its own copy of the descriptors in bucket order so that a probe reads
// memory in sequence. Lets matching cost grow slowly with the number of pages.
// Read-only after Build; Match may run on several threads at once.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::recogniser {

struct DescriptorMatch {
    int query = -1;       // row of the query descriptors
    uint32_t target = 0;  // row of the indexed descriptors
    int distance = 256;
};

class LshIndex {
public:
    // descriptors: one 32-byte row per entry (CV_8U). Key length and table count follow the size.
    void Build(const cv::Mat& descriptors, uint64_t seed = 0x5eedULL);
    size_t Size() const { return count_; }

    // Best entry per query row when its distance is at most maxDistance and, if a different entry
    // was seen, below ratio times the second-best distance.
    void Match(const cv::Mat& queries, int maxDistance, double ratio,
               std::vector<DescriptorMatch>& out) const;

    // The nearest entry among the candidates for which accept(entry) is true; distance 256 if none.
    template <typename Accept>
    DescriptorMatch Nearest(const uint8_t* query, Accept accept) const;

private:
    struct Table {
        std::vector<uint8_t> bits;         // descriptor bit positions forming the key
        std::vector<uint32_t> offsets;     // bucket start in ids/descriptors, size 2^keyBits + 1
        std::vector<uint32_t> ids;         // entry id per slot
        std::vector<uint8_t> descriptors;  // descriptors per slot, 32 bytes each
    };
    uint32_t Key(const Table& table, const uint8_t* descriptor) const;
    template <typename Visit>
    void ForCandidates(const uint8_t* query, Visit visit) const;

    int keyBits_ = 0;
    size_t count_ = 0;
    std::vector<Table> tables_;
};

template <typename Visit>
void LshIndex::ForCandidates(const uint8_t* query, Visit visit) const {
    for (const Table& table : tables_) {
        const uint32_t key = Key(table, query);
        for (int flip = -1; flip < keyBits_; ++flip) {
            const uint32_t probe = flip < 0 ? key : key ^ (1u << flip);
            const uint32_t begin = table.offsets[probe], end = table.offsets[probe + 1];
            if (begin != end) visit(table, begin, end);
        }
    }
}

template <typename Accept>
DescriptorMatch LshIndex::Nearest(const uint8_t* query, Accept accept) const {
    DescriptorMatch nearest;
    ForCandidates(query, [&](const Table& table, uint32_t begin, uint32_t end) {
        for (uint32_t slot = begin; slot < end; ++slot) {
            if (!accept(table.ids[slot])) continue;
            const int distance =
                HammingDistance(query, &table.descriptors[static_cast<size_t>(slot) * kDescriptorBytes]);
            if (distance < nearest.distance) nearest = DescriptorMatch{0, table.ids[slot], distance};
        }
    });
    return nearest;
}

}  // namespace ardeno::recogniser
