// The binary-descriptor hash index: building the tables, and matching queries against them with
// several queries' memory reads in flight at once.
#include "platform/backends/recogniser/lsh_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/backends/recogniser/hamming.h"

namespace ardeno::recogniser {

namespace {

constexpr int kTables = 8;

// About one entry per bucket at every size, so that a probe costs the same with 13 pages or 1,000.
int KeyBitsFor(size_t count) {
    const int bits = count > 1 ? static_cast<int>(std::floor(std::log2(static_cast<double>(count)))) : 1;
    return std::clamp(bits, 8, 20);
}

// Queries in flight: while one query's buckets are scanned, the next one's bucket contents and the
// one after's bucket bounds are on their way from memory. A large index lives far outside the
// caches, and its probes would otherwise wait on memory one after another.
constexpr int kInFlight = 3;
// A bucket's first entries are fetched ahead; the rest of a rare long bucket streams in behind.
constexpr uint32_t kPrefetchedEntries = 32;

}  // namespace

uint32_t LshIndex::Key(const Table& table, const uint8_t* descriptor) const {
    uint32_t key = 0;
    for (int i = 0; i < keyBits_; ++i) {
        const int bit = table.bits[static_cast<size_t>(i)];
        key |= static_cast<uint32_t>((descriptor[bit >> 3] >> (bit & 7)) & 1u) << i;
    }
    return key;
}

namespace {

// An unbiased draw in [0, range) from one 64-bit draw, by the high half of the 128-bit product
// (drawing again in the rare biased case).
uint64_t Below(std::mt19937_64& random, uint64_t range) {
    unsigned __int128 product = static_cast<unsigned __int128>(random()) * range;
    if (static_cast<uint64_t>(product) < range) {
        const uint64_t threshold = (0 - range) % range;
        while (static_cast<uint64_t>(product) < threshold)
            product = static_cast<unsigned __int128>(random()) * range;
    }
    return static_cast<uint64_t>(product >> 64);
}

// Fisher-Yates over the 256 bit positions, two positions from each draw (the first swap alone,
// as the count is even). The shuffle of our own, rather than std::shuffle, whose draws differ
// between standard libraries: the same seed picks the same bits in every build, the web build's
// included, and the same bits as the desktop build always picked.
void ShuffleBits(std::vector<uint8_t>& bits, std::mt19937_64& random) {
    size_t i = 1;
    std::swap(bits[i++], bits[Below(random, 2)]);
    while (i < bits.size()) {
        const uint64_t range = i + 1;
        const uint64_t both = Below(random, range * (range + 1));
        std::swap(bits[i++], bits[both / (range + 1)]);
        std::swap(bits[i++], bits[both % (range + 1)]);
    }
}

}  // namespace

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
        ShuffleBits(allBits, random);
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

template <typename Scan>
void LshIndex::ScanEachQuery(const cv::Mat& queries, Scan scan) const {
    const size_t probesPerQuery = tables_.size() * static_cast<size_t>(keyBits_ + 1);
    std::vector<uint32_t> probes[kInFlight];
    std::vector<DescriptorRun> runs[kInFlight];
    for (int k = 0; k < kInFlight; ++k) {
        probes[k].resize(probesPerQuery);
        runs[k].reserve(probesPerQuery);
    }
    // Step s: the bucket bounds of query s are fetched, the buckets of query s-1, and query s-2 is
    // scanned. Runs keep the probe order, so the result is that of probing one query at a time.
    for (int step = 0; step < queries.rows + 2; ++step) {
        if (step < queries.rows) {
            std::vector<uint32_t>& probe = probes[step % kInFlight];
            const uint8_t* query = queries.ptr<uint8_t>(step);
            size_t n = 0;
            for (const Table& table : tables_) {
                const uint32_t key = Key(table, query);
                for (int flip = -1; flip < keyBits_; ++flip, ++n) {
                    probe[n] = flip < 0 ? key : key ^ (1u << flip);
                    __builtin_prefetch(&table.offsets[probe[n]]);
                }
            }
        }
        if (step >= 1 && step - 1 < queries.rows) {
            const std::vector<uint32_t>& probe = probes[(step - 1) % kInFlight];
            std::vector<DescriptorRun>& run = runs[(step - 1) % kInFlight];
            run.clear();
            size_t n = 0;
            for (const Table& table : tables_) {
                for (int p = 0; p <= keyBits_; ++p, ++n) {
                    const uint32_t begin = table.offsets[probe[n]], end = table.offsets[probe[n] + 1];
                    if (begin == end) continue;
                    const uint8_t* descriptors =
                        &table.descriptors[static_cast<size_t>(begin) * kDescriptorBytes];
                    const uint32_t lines =
                        std::min<uint32_t>(end - begin, kPrefetchedEntries) * kDescriptorBytes / 64;
                    for (uint32_t line = 0; line <= lines; ++line)
                        __builtin_prefetch(descriptors + line * 64);
                    __builtin_prefetch(&table.ids[begin]);
                    run.push_back(DescriptorRun{descriptors, &table.ids[begin], end - begin});
                }
            }
        }
        if (step >= 2) {
            const int q = step - 2;
            const std::vector<DescriptorRun>& run = runs[q % kInFlight];
            scan(q, run.data(), static_cast<int>(run.size()));
        }
    }
}

void LshIndex::Match(const cv::Mat& queries, int maxDistance, double ratio,
                     std::vector<DescriptorMatch>& out) const {
    out.clear();
    if (count_ == 0) return;
    ScanEachQuery(queries, [&](int q, const DescriptorRun* runs, int runCount) {
        NearestTwo nearest;
        ScanRuns(queries.ptr<uint8_t>(q), runs, runCount, nearest);
        if (nearest.best <= maxDistance && (nearest.second > 256 || nearest.best < ratio * nearest.second))
            out.push_back(DescriptorMatch{q, nearest.bestId, nearest.best});
    });
}

std::vector<int> LshIndex::NearestOfOtherGroups(const cv::Mat& queries, std::span<const int> queryGroups,
                                                std::span<const int> entryGroups, int closeEnough) const {
    std::vector<int> nearest(static_cast<size_t>(queries.rows), 256);
    if (count_ == 0) return nearest;
    ScanEachQuery(queries, [&](int q, const DescriptorRun* runs, int runCount) {
        const uint8_t* query = queries.ptr<uint8_t>(q);
        const int group = queryGroups[static_cast<size_t>(q)];
        int best = 256;
        for (int r = 0; r < runCount && best >= closeEnough; ++r)
            for (uint32_t i = 0; i < runs[r].count && best >= closeEnough; ++i) {
                if (entryGroups[runs[r].ids[i]] == group) continue;
                best = std::min(best, HammingDistance(query, runs[r].descriptors +
                                                                 static_cast<size_t>(i) * kDescriptorBytes));
            }
        nearest[static_cast<size_t>(q)] = best;
    });
    return nearest;
}

}  // namespace ardeno::recogniser
