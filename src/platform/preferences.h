// The persistent key-value preferences store: integers, floats and strings under string keys.
// The system reads and writes it through Preferences::Current(); backends (SQLite file, memory)
// implement PreferencesStore. Every write is durable when the call returns. A value stored with
// another kind than the one asked for reads as absent (the caller's default).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardeno {

class PreferencesStore {
public:
    // Observes every change: "KEY = VALUE" after a set, "delete-all" after DeleteAll,
    // "delete KEY" after DeleteKey. Used by the automation trace.
    using ChangeObserver = std::function<void(std::string_view change)>;

    virtual ~PreferencesStore() = default;

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every stored key, in byte order.
    std::vector<std::string> Keys() const;

    // The stored value as text (integers in decimal, floats in their shortest round-trip form,
    // strings as they are), or nothing when the key is absent. For the automation's checks.
    std::optional<std::string> ValueAsText(std::string_view key) const;

    void SetChangeObserver(ChangeObserver observer) { observer_ = std::move(observer); }

    // What a backend stores: exactly one of the three kinds.
    struct Value {
        enum class Kind { Int, Float, String } kind = Kind::Int;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

protected:
    virtual std::optional<Value> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, const Value& value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
    virtual std::vector<std::string> AllKeys() const = 0;  // sorted in byte order

private:
    void Notify(std::string_view change) const;
    ChangeObserver observer_;
};

// A store that lives in memory only (":memory:" on the command line, and tests).
std::unique_ptr<PreferencesStore> CreateMemoryPreferences();

// A store in a SQLite file. A damaged file is moved aside (renamed with a timestamp, journal files
// with it), a fresh store is created and one error line is logged. Returns nothing, with one error
// line, only when no store can be created at that path at all.
std::unique_ptr<PreferencesStore> OpenFilePreferences(const std::string& path);

// The default file: $XDG_DATA_HOME/ardeno-catalogue/preferences.sqlite3, or
// ~/.local/share/ardeno-catalogue/preferences.sqlite3 when XDG_DATA_HOME is unset.
std::string DefaultPreferencesPath();

// The store the running app uses. Before one is installed (or after installing nothing), a memory
// store serves.
class Preferences {
public:
    static PreferencesStore& Current();
    static void Install(std::unique_ptr<PreferencesStore> store);
};

}  // namespace ardeno
