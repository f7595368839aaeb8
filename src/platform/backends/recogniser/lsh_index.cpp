// The binary-descriptor hash index: building the tables and matching a frame's descriptors.
#include "platform/backends/recogniser/lsh_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::recogniser {

namespace {

constexpr int kTables = 8;

int KeyBitsFor(size_t count) {
    const int bits = count > 1 ? static_cast<int>(std::floor(std::log2(static_cast<double>(count)))) : 1;
    return std::clamp(bits, 8, 16);
}

}  // namespace

uint32_t LshIndex::Key(const Table& table, const uint8_t* descriptor) const {
    uint32_t key = 0;
    for (int i = 0; i < keyBits_; ++i) {
        const int bit = table.bits[static_cast<size_t>(i)];
        key |= static_cast<uint32_t>((descriptor[bit >> 3] >> (bit & 7)) & 1u) << i;
    }
    return key;
}

void LshIndex::Build(const cv::Mat& descriptors, uint64_t seed) {
    CV_Assert(descriptors.empty() || (descriptors.type() == CV_8U && descriptors.cols == kDescriptorBytes));
    count_ = static_cast<size_t>(descriptors.rows);
    keyBits_ = KeyBitsFor(count_);
    tables_.assign(kTables, {});
    std::mt19937_64 random(seed);
    std::vector<uint8_t> allBits(256);
    for (int i = 0; i < 256; ++i) allBits[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    const size_t buckets = size_t{1} << keyBits_;
    for (Table& table : tables_) {
        std::shuffle(allBits.begin(), allBits.end(), random);
        table.bits.assign(allBits.begin(), allBits.begin() + keyBits_);
        std::vector<uint32_t> keys(count_);
        table.offsets.assign(buckets + 1, 0);
        for (size_t i = 0; i < count_; ++i) {
            keys[i] = Key(table, descriptors.ptr<uint8_t>(static_cast<int>(i)));
            ++table.offsets[keys[i] + 1];
        }
        for (size_t b = 0; b < buckets; ++b) table.offsets[b + 1] += table.offsets[b];
        std::vector<uint32_t> fill(table.offsets.begin(), table.offsets.end() - 1);
        table.ids.resize(count_);
        table.descriptors.resize(count_ * kDescriptorBytes);
        for (size_t i = 0; i < count_; ++i) {
            const uint32_t slot = fill[keys[i]]++;
            table.ids[slot] = static_cast<uint32_t>(i);
            std::memcpy(&table.descriptors[static_cast<size_t>(slot) * kDescriptorBytes],
                        descriptors.ptr<uint8_t>(static_cast<int>(i)), kDescriptorBytes);
        }
    }
}

void LshIndex::Match(const cv::Mat& queries, int maxDistance, double ratio,
                     std::vector<DescriptorMatch>& out) const {
    out.clear();
    if (count_ == 0) return;
    const bool popcount = HammingUsesPopcount();
    for (int q = 0; q < queries.rows; ++q) {
        const uint8_t* query = queries.ptr<uint8_t>(q);
        int best = 257, second = 257;
        uint32_t bestId = 0;
        ForCandidates(query, [&](const Table& table, uint32_t begin, uint32_t end) {
            for (uint32_t slot = begin; slot < end; ++slot) {
                const uint8_t* d = &table.descriptors[static_cast<size_t>(slot) * kDescriptorBytes];
                const int distance =
                    popcount ? HammingDistancePopcount(query, d) : HammingDistancePortable(query, d);
                const uint32_t id = table.ids[slot];
                if (distance < best) {
                    if (id != bestId) second = best;
                    best = distance;
                    bestId = id;
                } else if (distance < second && id != bestId) {
                    second = distance;
                }
            }
        });
        if (best <= maxDistance && (second > 256 || best < ratio * second))
            out.push_back(DescriptorMatch{q, bestId, best});
    }
}

}  // namespace ardeno::recogniser
