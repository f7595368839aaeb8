// The throw-away preferences backend: values live in a sorted map for the life of the store.
// Serves ":memory:" runs, tests, and the app until a file store is installed. Never touches disk.
#include <map>

#include "platform/preferences.h"

namespace ardeno {

namespace {

class MemoryPreferences final : public PreferencesStore {
protected:
    std::optional<Value> Read(std::string_view key) const override {
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    bool Write(std::string_view key, const Value& value) override {
        values_.insert_or_assign(std::string(key), value);
        return true;
    }

    bool Erase(std::string_view key) override {
        const auto found = values_.find(key);
        if (found != values_.end()) values_.erase(found);
        return true;
    }

    bool EraseAll() override {
        values_.clear();
        return true;
    }

    std::vector<std::string> AllKeys() const override {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& entry : values_) keys.push_back(entry.first);
        return keys;
    }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PreferencesStore> CreateMemoryPreferences() {
    return std::make_unique<MemoryPreferences>();
}

}  // namespace ardeno
