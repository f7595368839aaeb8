// The file-backed preferences store on SQLite: one row per key, the value in SQLite's own kind.
// Used through OpenFilePreferences by the executable. Each write is one committed statement in
// write-ahead-log mode with synchronous=NORMAL: in the log before the call returns, so a killed
// process loses nothing. A store that cannot write keeps its changes waiting in memory, says so
// once, and commits them, all in one transaction, at a later write or retry.
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backends/pending_preferences.h"
#include "platform/backends/sqlite_preferences_connection.h"
#include "platform/backends/sqlite_preferences_files.h"
#include "platform/backends/sqlite_preferences_open.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace ardeno {

namespace {

namespace fs = std::filesystem;
using sqlite_store::Connection;

class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(std::string path) : path_(std::move(path)) { Reopen(); }

    ~SqlitePreferences() override {
        if (pending_.Empty()) return;
        Commit();
        if (!pending_.Empty())
            Log::Error("Preferences " + path_ + ": not saved: " + std::to_string(pending_.Count()) +
                       (pending_.Count() == 1 ? " change" : " changes") + " of this run");
    }

    // The clock's retries do not wait for another process's lock: the frame goes on, and the next
    // retry (or write) tries again.
    void RetryPendingWrites() override {
        if (pending_.Empty()) return;
        if (connection_) sqlite3_busy_timeout(connection_->db.get(), 0);
        Commit();
        if (connection_) sqlite3_busy_timeout(connection_->db.get(), sqlite_store::kLockWaitMilliseconds);
    }

protected:
    bool CannotWrite() const override { return unwritable_; }

    std::optional<Value> Read(std::string_view key) const override {
        const PendingChanges::Lookup waiting = pending_.Find(key);
        if (waiting.known) return waiting.value;
        std::optional<Value> value;
        if (connection_ && !sqlite_store::ReadValue(*connection_, key, value)) ReportFailure("read", key);
        return value;
    }

    bool Write(std::string_view key, const Value& value) override {
        return Change([&](const Connection& c) { return sqlite_store::StoreValue(c, key, value); },
                      [&] { pending_.Set(key, value); });
    }

    bool Erase(std::string_view key) override {
        return Change([&](const Connection& c) { return sqlite_store::EraseValue(c, key); },
                      [&] { pending_.Erase(key); });
    }

    bool EraseAll() override {
        return Change([](const Connection& c) { return sqlite_store::EraseEveryValue(c); },
                      [&] { pending_.EraseAll(); });
    }

    std::vector<std::string> AllKeys() const override {
        std::vector<std::string> keys;
        if (connection_ && !pending_.ErasesAll() && !sqlite_store::ListKeys(*connection_, keys))
            ReportFailure("list", "the keys");
        return pending_.KeysOver(keys);
    }

private:
    // A change goes straight to the file while nothing waits; otherwise (or when that fails) it
    // joins the waiting changes, which are committed together when the file can be written.
    template <typename Direct, typename Keep>
    bool Change(const Direct& direct, const Keep& keep) {
        if (pending_.Empty() && connection_ && connection_->writable) {
            if (direct(*connection_)) return true;
            Announce(sqlite_store::ErrorText(*connection_));
            keep();
            return false;
        }
        keep();
        Commit();
        return false;
    }

    void Reopen() {
        sqlite_store::Opening opening = sqlite_store::OpenStore(path_);
        // A connection that could read stays when the new opening gives none.
        if (opening.connection) connection_ = std::move(opening.connection);
        if (opening.unwritable) Announce(*opening.unwritable);
    }

    // Commits every waiting change in one transaction and reports each; opens the file again
    // first when it could not be written.
    void Commit() {
        if (!connection_ || !connection_->writable) Reopen();
        if (!connection_ || !connection_->writable) return;
        if (const std::optional<std::string> failure = CommitPending()) {
            Announce(*failure);
            return;
        }
        if (pending_.ErasesAll()) ReportDeleteAll();
        for (const auto& [key, value] : pending_.Entries()) {
            if (value)
                ReportAssignment(key, *value);
            else
                ReportDeletion(key);
        }
        pending_.Clear();
        if (unwritable_) {
            unwritable_ = false;
            Log::Info("Preferences " + path_ + ": the changes that waited are saved");
        }
    }

    // What failed, if anything; a failed transaction is rolled back whole.
    std::optional<std::string> CommitPending() {
        const Connection& c = *connection_;
        sqlite3* db = c.db.get();
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::string(sqlite3_errmsg(db));
        bool done = !pending_.ErasesAll() || sqlite_store::EraseEveryValue(c);
        for (const auto& [key, value] : pending_.Entries()) {
            if (!done) break;
            done = value ? sqlite_store::StoreValue(c, key, *value) : sqlite_store::EraseValue(c, key);
        }
        if (done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
        std::string failure = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }

    // Said once when the store finds it cannot write, and again only after it could once more.
    void Announce(std::string_view reason) {
        if (unwritable_) return;
        unwritable_ = true;
        Log::Error("Preferences " + path_ + ": cannot save here: " + std::string(reason) +
                   "; this run keeps its changes in memory");
    }

    void ReportFailure(std::string_view action, std::string_view what) const {
        std::string line = "Preferences ";
        line += path_;
        line += ": cannot ";
        line += action;
        line += " ";
        line += what;
        line += ": ";
        line += sqlite_store::ErrorText(*connection_);
        Log::Error(line);
    }

    std::string path_;
    std::unique_ptr<Connection> connection_;
    PendingChanges pending_;
    bool unwritable_ = false;
};

}  // namespace

std::optional<std::string> PreferencesPathProblem(const std::string& path) {
    return sqlite_files::FindNonRegularFile(path);
}

std::unique_ptr<PreferencesStore> OpenFilePreferences(const std::string& path) {
    if (const std::optional<std::string> problem = PreferencesPathProblem(path)) {
        Log::Error("Preferences " + path + ": refused: " + *problem);
        return nullptr;
    }
    return std::make_unique<SqlitePreferences>(path);
}

// With XDG_DATA_HOME=/data the result is /data/ardeno-catalogue/preferences.sqlite3. Otherwise,
// HOME=/home/u gives /home/u/.local/share/ardeno-catalogue/preferences.sqlite3.
std::string DefaultPreferencesPath() {
    constexpr const char* kRelativePath = "ardeno-catalogue/preferences.sqlite3";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base directory convention ignores a relative data home.
    if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / kRelativePath).string();
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset. The user database is asked next, and the current directory is
    // the last resort.
    if (!home || home[0] == '\0') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : ".";
    }
    return (fs::path(home) / ".local/share" / kRelativePath).string();
}

}  // namespace ardeno
