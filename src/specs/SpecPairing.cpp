// Pairing two short forms by lower-cased heading.
#include "specs/SpecPairing.h"

#include <unordered_map>
#include <unordered_set>

namespace ardeno {

std::string LowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

SpecPairing PairSpecifications(const std::vector<MiniContent>& first,
                               const std::vector<MiniContent>& second) {
    SpecPairing result;
    // The first occurrence of each heading in the second list, and the headings of the first.
    std::unordered_map<std::string, size_t> secondByHead;
    for (size_t i = 0; i < second.size(); ++i) secondByHead.emplace(LowerCased(second[i].Head), i);
    std::unordered_set<std::string> firstHeads;
    for (size_t i = 0; i < first.size(); ++i) {
        std::string head = LowerCased(first[i].Head);
        if (auto match = secondByHead.find(head); match != secondByHead.end())
            result.paired.push_back({i, match->second});
        else
            result.firstOnly.push_back(i);
        firstHeads.insert(std::move(head));
    }
    for (size_t i = 0; i < second.size(); ++i)
        if (!firstHeads.contains(LowerCased(second[i].Head))) result.secondOnly.push_back(i);
    return result;
}

}  // namespace ardeno
