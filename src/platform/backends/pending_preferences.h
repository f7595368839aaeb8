// The changes of a preferences store that could not be written yet, kept in memory until a later
// commit: at most one delete-all (it hides everything stored before it) and, after it, the last
// change of each key. Used by the SQLite store; answers reads over what the file holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/preferences.h"

namespace ardeno {

class PendingChanges {
public:
    using Value = PreferencesStore::Value;

    // What the waiting changes say about a key.
    struct Lookup {
        bool known = false;          // false: nothing waits for it; ask the file
        std::optional<Value> value;  // when known: the waiting value, or nothing for a deletion
    };

    bool Empty() const { return !erasesAll_ && entries_.empty(); }
    size_t Count() const { return entries_.size() + (erasesAll_ ? 1 : 0); }

    void Set(std::string_view key, const Value& value);
    void Erase(std::string_view key);
    void EraseAll();
    void Clear();

    Lookup Find(std::string_view key) const;
    // The keys there will be once the changes are committed over `stored`, in byte order.
    std::vector<std::string> KeysOver(const std::vector<std::string>& stored) const;

    bool ErasesAll() const { return erasesAll_; }
    // Each key's last change in byte order: a value to store, or nothing for a deletion.
    const std::map<std::string, std::optional<Value>, std::less<>>& Entries() const { return entries_; }

private:
    bool erasesAll_ = false;
    std::map<std::string, std::optional<Value>, std::less<>> entries_;
};

}  // namespace ardeno
