// Pairing two short forms by heading: lower-cased comparison only, the first occurrence in the
// second car's list, and the order paired, first-only, second-only.
#include "specs/SpecPairing.h"

#include <gtest/gtest.h>

namespace ardeno {
namespace {

// Every entry gets an empty value list, so the cases differ only in headings and their order.
std::vector<MiniContent> Heads(std::initializer_list<const char*> heads) {
    std::vector<MiniContent> list;
    for (const char* h : heads) list.push_back({h, {}});
    return list;
}

TEST(SpecPairing, CaseTable) {
    using Pair = SpecPairing::Pair;
    // Each pair is an index into the first list, then one into the second; the two leftover lists
    // hold indexes into their own side.
    struct Case {
        const char* name;
        std::vector<MiniContent> first, second;
        std::vector<Pair> paired;
        std::vector<size_t> firstOnly, secondOnly;
    };
    // In the case where the second list repeats a heading, "Engine" takes index 0, and the later
    // "engine" at index 2 lands in no result at all, so secondOnly is just {1}. A match does not
    // use up its entry: when the first list repeats, indexes 0 and 2 both pair with 0.
    const Case cases[] = {
        {"same headings", Heads({"Engine", "Power"}), Heads({"Power", "Engine"}), {{0, 1}, {1, 0}}, {}, {}},
        {"letter case differs",
         Heads({"ENGINE", "Fuel economy"}),
         Heads({"engine", "Fuel Economy"}),
         {{0, 0}, {1, 1}},
         {},
         {}},
        {"trailing space or return",
         Heads({"Engine", "Power"}),
         Heads({"Engine ", "Power\r"}),
         {},
         {0, 1},
         {0, 1}},
        {"second lists a heading twice",
         Heads({"Engine"}),
         Heads({"Engine", "Seats", "engine"}),
         {{0, 0}},
         {},
         {1}},
        {"first lists a heading twice",
         Heads({"Engine", "Brakes", "Engine"}),
         Heads({"Engine"}),
         {{0, 0}, {2, 0}},
         {1},
         {}},
        {"no common heading", Heads({"A", "B"}), Heads({"C", "D"}), {}, {0, 1}, {0, 1}},
        {"empty first", Heads({}), Heads({"C"}), {}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpecPairing p = PairSpecifications(c.first, c.second);
        // Vector equality also checks order, so results must follow the order of the input lists.
        EXPECT_EQ(p.paired, c.paired);
        EXPECT_EQ(p.firstOnly, c.firstOnly);
        EXPECT_EQ(p.secondOnly, c.secondOnly);
    }
}

TEST(SpecPairing, LowerCasingTouchesOnlyLetters) {
    EXPECT_EQ(LowerCased("Wheels AND Tyres (R17)"), "wheels and tyres (r17)");
    EXPECT_EQ(LowerCased("Ölbad"), "Ölbad");  // bytes beyond ASCII are compared as they are
}

}  // namespace
}  // namespace ardeno
