// The pairing of two short-form specifications by heading, for the comparison screen: for each
// entry of the first, the first entry of the second whose heading is equal after lower-casing;
// then the first's unpaired entries, then the second's entries whose heading the first lacks.
// Pure computation on the two lists; it builds no views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cars/Specification.h"

namespace ardeno {

struct SpecPairing {
    struct Pair {
        size_t first;
        size_t second;
        bool operator==(const Pair&) const = default;
    };
    std::vector<Pair> paired;        // in the first list's order
    std::vector<size_t> firstOnly;   // indices into the first list, in order
    std::vector<size_t> secondOnly;  // indices into the second list, in order
};

// ASCII lower-casing: headings are compared after it and must otherwise match exactly.
std::string LowerCased(std::string_view text);

SpecPairing PairSpecifications(const std::vector<MiniContent>& first, const std::vector<MiniContent>& second);

}  // namespace ardeno
