// The persistent key-value preferences store: integers, floats and strings under string keys.
// The system reads and writes it through Preferences::Current(); backends (SQLite file, memory)
// implement PreferencesStore. A change is durable when it is reported to the change observer: at
// once, or later when the store could not write it at first and kept it waiting in memory (reads
// see it meanwhile). A value stored with another kind than the one asked for reads as absent.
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
    // Observes every change once it is committed: "KEY = VALUE" for a set, "delete-all" for
    // DeleteAll, "delete KEY" for DeleteKey. Used by the automation trace.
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

    // Whether the store has found that it cannot write where it lives (its changes then wait in
    // memory, answer reads, and are committed by a later write or retry that succeeds), or was told
    // that where it lives keeps nothing past this run.
    bool Unwritable() const { return unkept_ || CannotWrite(); }
    // For a front-end whose storage refused the store, before it opened or at a later flush (a
    // browser's private mode, a full quota): the store counts as unwritable for the rest of the
    // run, so that the run says so on screen; its values answer reads from memory as before.
    void MarkUnkept() { unkept_ = true; }
    // Tries again to commit the changes that wait, if any.
    virtual void RetryPendingWrites() {}

    // What a backend stores: exactly one of the three kinds.
    struct Value {
        enum class Kind { Int, Float, String } kind = Kind::Int;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

protected:
    // Whether the backend has found that it cannot write where it lives.
    virtual bool CannotWrite() const { return false; }

    // The changes return true when this call committed them alone; the caller then reports them.
    // False: the backend reports each change itself, through the Report functions, when it is
    // committed (now, together with changes that waited, or later).
    virtual std::optional<Value> Read(std::string_view key) const = 0;
    virtual bool Write(std::string_view key, const Value& value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    virtual bool EraseAll() = 0;
    virtual std::vector<std::string> AllKeys() const = 0;  // sorted in byte order

    void ReportAssignment(std::string_view key, const Value& value) const;
    void ReportDeletion(std::string_view key) const;
    void ReportDeleteAll() const;

private:
    void Notify(std::string_view change) const;
    ChangeObserver observer_;
    bool unkept_ = false;
};

// A store that lives in memory only (":memory:" on the command line, and tests).
std::unique_ptr<PreferencesStore> CreateMemoryPreferences();

// Why no store may live at a path: something there (or at a journal's name beside it) that is not
// a regular file, such as a folder, a FIFO or a device. Nothing when the path may hold a store.
std::optional<std::string> PreferencesPathProblem(const std::string& path);

// A store in a SQLite file. A damaged file is moved aside (renamed with a timestamp, journal files
// with it), a fresh store is created and one error line is logged. A file or folder that cannot
// be written gives an unwritable store (one error line): it reads what the file holds, if it can,
// and keeps its changes waiting. Returns nothing, with one error line, for a path that
// PreferencesPathProblem refuses.
std::unique_ptr<PreferencesStore> OpenFilePreferences(const std::string& path);

// The default file: $XDG_DATA_HOME/ardeno-catalogue/preferences.sqlite3, or
// ~/.local/share/ardeno-catalogue/preferences.sqlite3 when XDG_DATA_HOME is unset.
std::string DefaultPreferencesPath();

// The store the running app uses. Before one is installed (or after installing nothing), a memory
// store serves. The app's change observer watches whichever store is installed, before or after.
class Preferences {
public:
    static PreferencesStore& Current();
    static void Install(std::unique_ptr<PreferencesStore> store);
    static void SetChangeObserver(PreferencesStore::ChangeObserver observer);
    // Run time passing, in seconds: every kRetrySeconds an unwritable store retries its writes.
    static void AdvanceTime(float seconds);
    static constexpr float kRetrySeconds = 10.0f;
};

}  // namespace ardeno
