// The waiting changes of a preferences store: the last change of each key over an optional
// delete-all, and the view of the keys that reads get meanwhile.
#include "platform/backends/pending_preferences.h"

#include <set>

namespace ardeno {

void PendingChanges::Set(std::string_view key, const Value& value) {
    entries_.insert_or_assign(std::string(key), value);
}

void PendingChanges::Erase(std::string_view key) {
    // After a waiting delete-all the file's value is hidden already: nothing is left to delete.
    if (erasesAll_)
        entries_.erase(std::string(key));
    else
        entries_.insert_or_assign(std::string(key), std::nullopt);
}

void PendingChanges::EraseAll() {
    erasesAll_ = true;
    entries_.clear();
}

void PendingChanges::Clear() {
    erasesAll_ = false;
    entries_.clear();
}

PendingChanges::Lookup PendingChanges::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found != entries_.end()) return {true, found->second};
    return {erasesAll_, std::nullopt};
}

std::vector<std::string> PendingChanges::KeysOver(const std::vector<std::string>& stored) const {
    std::set<std::string, std::less<>> keys;
    if (!erasesAll_) keys.insert(stored.begin(), stored.end());
    for (const auto& [key, value] : entries_) {
        if (value)
            keys.insert(key);
        else
            keys.erase(key);
    }
    return {keys.begin(), keys.end()};
}

}  // namespace ardeno
