// A locality-sensitive hash index over 256-bit binary descriptors: several tables, each keyed by
// a fixed random choice of descriptor bits, probed at the query's key and at every key one bit
// away. Each table keeps its own copy of the descriptors in bucket order so that a probe reads
// memory in sequence, and the keys grow with the index so that buckets stay small. Lets matching
// cost grow slowly with the number of pages.
// Read-only after Build; its queries may run on several threads at once.
#pragma once

#include <cstdint>
#include <span>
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

    // Per query row, the distance to its nearest candidate among the entries of other groups than
    // its own (a group per query row and per indexed entry, such as the page of each point); 256 if
    // none. The search of a row ends at the first such entry closer than `closeEnough`, whose
    // distance it gives.
    std::vector<int> NearestOfOtherGroups(const cv::Mat& queries, std::span<const int> queryGroups,
                                          std::span<const int> entryGroups, int closeEnough) const;

private:
    struct Table {
        std::vector<uint8_t> bits;         // descriptor bit positions forming the key
        std::vector<uint32_t> offsets;     // bucket start in ids/descriptors, size 2^keyBits + 1
        std::vector<uint32_t> ids;         // entry id per slot
        std::vector<uint8_t> descriptors;  // descriptors per slot, 32 bytes each
    };
    uint32_t Key(const Table& table, const uint8_t* descriptor) const;
    // scan(row, runs, runCount) for every query row, with the buckets of the rows after it on their
    // way from memory.
    template <typename Scan>
    void ScanEachQuery(const cv::Mat& queries, Scan scan) const;

    int keyBits_ = 0;
    size_t count_ = 0;
    std::vector<Table> tables_;
};

}  // namespace ardeno::recogniser
