// The descriptor hash index: matching finds an entry's copies and one-bit neighbours at every
// index size (small keys and the long keys of a large catalogue), rejects ties between entries and
// strangers, gives each query its own answer however few queries come at once; the nearest point
// of another group; and the two scan kernels agreeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <opencv2/core.hpp>

#include "platform/backends/recogniser/hamming.h"
#include "platform/backends/recogniser/lsh_index.h"

namespace ardeno {
namespace {

using recogniser::DescriptorMatch;
using recogniser::LshIndex;

cv::Mat RandomDescriptors(int rows, std::mt19937& random) {
    cv::Mat m(rows, recogniser::kDescriptorBytes, CV_8U);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < recogniser::kDescriptorBytes; ++c)
            m.at<uint8_t>(r, c) = static_cast<uint8_t>(random());
    return m;
}

// row: a header onto the row to change.
void FlipBit(cv::Mat row, int bit) {
    row.at<uint8_t>(0, bit >> 3) ^= static_cast<uint8_t>(1u << (bit & 7));
}

TEST(LshIndex, MatchFindsCopiesAndNearNeighboursAndRejectsTiesAndStrangers) {
    for (const int entries : {300, 140000}) {
        SCOPED_TRACE(entries);
        std::mt19937 random(static_cast<unsigned>(entries));
        cv::Mat data = RandomDescriptors(entries, random);
        data.row(7).copyTo(data.row(8));  // two entries alike: no query may pick one of them
        LshIndex index;
        index.Build(data);

        // Queries: copies, one-bit neighbours, the tie and strangers, mixed.
        cv::Mat queries;
        std::vector<int> expected;  // entry per query row, -1 for no match
        for (int i = 0; i < 40; ++i) {
            const int entry = static_cast<int>(random() % static_cast<unsigned>(entries - 10)) + 10;
            cv::Mat row = data.row(entry).clone();
            if (i % 2) FlipBit(row, static_cast<int>(random() % 256));
            queries.push_back(row);
            expected.push_back(entry);
            if (i % 5 == 0) {
                queries.push_back(RandomDescriptors(1, random));
                expected.push_back(-1);
            }
        }
        queries.push_back(data.row(7).clone());
        expected.push_back(-1);

        // All queries at once, and each alone (fewer queries than the index keeps in flight).
        std::vector<DescriptorMatch> all, one;
        index.Match(queries, 64, 0.85, all);
        std::vector<int> got(static_cast<size_t>(queries.rows), -1);
        for (const DescriptorMatch& m : all) got[static_cast<size_t>(m.query)] = static_cast<int>(m.target);
        EXPECT_EQ(got, expected);
        for (int q = 0; q < queries.rows; ++q) {
            index.Match(queries.rowRange(q, q + 1), 64, 0.85, one);
            ASSERT_EQ(one.size(), expected[static_cast<size_t>(q)] < 0 ? 0u : 1u) << "query " << q;
            if (!one.empty()) {
                EXPECT_EQ(static_cast<int>(one[0].target), expected[static_cast<size_t>(q)]);
            }
        }
    }
}

TEST(LshIndex, NearestOfOtherGroupsIgnoresTheQuerysOwnGroup) {
    std::mt19937 random(3);
    cv::Mat data = RandomDescriptors(200, random);
    std::vector<int> groups(200);
    for (int i = 0; i < 200; ++i) groups[static_cast<size_t>(i)] = i / 100;  // rows 0-99 group 0
    data.row(0).copyTo(data.row(1));
    data.row(0).copyTo(data.row(150));
    FlipBit(data.row(150), 3);
    FlipBit(data.row(150), 200);
    LshIndex index;
    index.Build(data);

    const std::vector<int> far = index.NearestOfOtherGroups(data, groups, groups, 0);
    EXPECT_EQ(far[0], 2) << "its copy in its own group is not counted";
    EXPECT_EQ(far[150], 2);
    EXPECT_GT(far[50], 64) << "a random point has no near neighbour";

    const std::vector<int> oneGroup(200, 0);
    const std::vector<int> alone = index.NearestOfOtherGroups(data, oneGroup, oneGroup, 0);
    EXPECT_TRUE(std::all_of(alone.begin(), alone.end(), [](int d) { return d == 256; }))
        << "no other group, no distance";
}

TEST(HammingKernels, ScanOfRunsAgreesWithAPlainSearch) {
    std::mt19937 random(9);
    cv::Mat data = RandomDescriptors(64, random);
    std::vector<uint32_t> ids(64);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint32_t>(i % 20);  // ids repeat
    const std::vector<recogniser::DescriptorRun> runs = {{data.ptr<uint8_t>(0), ids.data(), 30},
                                                         {data.ptr<uint8_t>(30), ids.data() + 30, 0},
                                                         {data.ptr<uint8_t>(30), ids.data() + 30, 34}};
    for (int q = 0; q < 64; q += 7) {
        cv::Mat query = data.row(q).clone();
        FlipBit(query, q);
        int best = 257, second = 257;
        uint32_t bestId = 0;
        for (int i = 0; i < 64; ++i) {
            const int d = recogniser::HammingDistancePortable(query.ptr<uint8_t>(), data.ptr<uint8_t>(i));
            const uint32_t id = ids[static_cast<size_t>(i)];
            if (d < best) {
                if (id != bestId) second = best;
                best = d;
                bestId = id;
            } else if (d < second && id != bestId) {
                second = d;
            }
        }
        recogniser::NearestTwo portable, dispatched;
        recogniser::ScanRunsPortable(query.ptr<uint8_t>(), runs.data(), 3, portable);
        recogniser::ScanRuns(query.ptr<uint8_t>(), runs.data(), 3, dispatched);
        EXPECT_EQ(portable.best, best);
        EXPECT_EQ(portable.second, second);
        EXPECT_EQ(portable.bestId, bestId);
        EXPECT_EQ(dispatched.best, best);
        EXPECT_EQ(dispatched.second, second);
        EXPECT_EQ(dispatched.bestId, bestId);
    }
}

}  // namespace
}  // namespace ardeno
