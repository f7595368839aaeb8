// The file-backed preferences store on SQLite: one row per key, the value in SQLite's own kind.
// Used through OpenFilePreferences by the executable. Each write is one committed statement in
// write-ahead-log mode with synchronous=NORMAL: in the log before the call returns, so a killed
// process loses nothing. A store that cannot write keeps its changes waiting in memory, says so
// once, and commits them at a later write or retry. SQL is fixed text; keys and values only ever
// travel as bound parameters.
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/backends/pending_preferences.h"
#include "platform/backends/sqlite_preferences_files.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace ardeno {

namespace {

namespace fs = std::filesystem;

// The schema is recognised by these exactly: a file with anything else is not a store of ours.
// The numbers are written into SQL text as constants; nothing from outside ever is.
constexpr int32_t kApplicationId = 0x41524450;
constexpr int kSchemaVersion = 1;
constexpr std::string_view kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr int kBusyTimeoutMilliseconds = 2000;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                       nullptr);
    return Statement(statement);
}

// One execution of a kept statement: it is reset and unbound afterwards, whatever happened.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementRun() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::optional<PreferencesStore::Value> DecodeValue(sqlite3_stmt* statement, int column) {
    using Kind = PreferencesStore::Value::Kind;
    PreferencesStore::Value value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 stored = sqlite3_column_int64(statement, column);
            if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            value.kind = Kind::Int;
            value.intValue = static_cast<int32_t>(stored);
            return value;
        }
        case SQLITE_FLOAT:
            value.kind = Kind::Float;
            value.floatValue = static_cast<float>(sqlite3_column_double(statement, column));
            return value;
        case SQLITE_NULL:
            // SQLite stores a NaN as NULL, and this store writes NULL for nothing else.
            value.kind = Kind::Float;
            value.floatValue = std::numeric_limits<float>::quiet_NaN();
            return value;
        case SQLITE_TEXT:
            value.kind = Kind::String;
            value.stringValue = ColumnText(statement, column);
            return value;
        default:
            return std::nullopt;
    }
}

// An open database of ours with its kept statements. A read-only one serves reads only.
struct Connection {
    Database db;  // declared first: closed after the statements are finalised
    Statement select, upsert, erase, eraseAll, keys;
    bool writable = false;
};

std::unique_ptr<Connection> Prepared(Database db, bool writable) {
    auto connection = std::make_unique<Connection>();
    sqlite3* handle = db.get();
    connection->db = std::move(db);
    connection->select = Prepare(handle, "SELECT value FROM preferences WHERE key = ?1");
    connection->upsert = Prepare(handle, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    connection->erase = Prepare(handle, "DELETE FROM preferences WHERE key = ?1");
    connection->eraseAll = Prepare(handle, "DELETE FROM preferences");
    connection->keys = Prepare(handle, "SELECT key FROM preferences ORDER BY key");
    connection->writable = writable;
    const bool prepared = connection->select && connection->upsert && connection->erase &&
                          connection->eraseAll && connection->keys;
    return prepared ? std::move(connection) : nullptr;
}

void BindValue(StatementRun& run, int index, const PreferencesStore::Value& value) {
    switch (value.kind) {
        case PreferencesStore::Value::Kind::Int:
            sqlite3_bind_int(run.get(), index, value.intValue);
            break;
        case PreferencesStore::Value::Kind::Float:
            if (std::isnan(value.floatValue))
                sqlite3_bind_null(run.get(), index);
            else
                sqlite3_bind_double(run.get(), index, value.floatValue);
            break;
        case PreferencesStore::Value::Kind::String:
            run.BindText(index, value.stringValue);
            break;
    }
}

bool StoreValue(Connection& connection, std::string_view key, const PreferencesStore::Value& value) {
    StatementRun run(connection.upsert.get());
    run.BindText(1, key);
    BindValue(run, 2, value);
    return run.Step() == SQLITE_DONE;
}

bool EraseValue(Connection& connection, std::string_view key) {
    StatementRun run(connection.erase.get());
    run.BindText(1, key);
    return run.Step() == SQLITE_DONE;
}

bool EraseEveryValue(Connection& connection) {
    StatementRun run(connection.eraseAll.get());
    return run.Step() == SQLITE_DONE;
}

// What opening the path gave: a connection (read-only when the file cannot be written), and why
// the store cannot write, if it cannot.
struct Opening {
    std::unique_ptr<Connection> connection;
    std::optional<std::string> unwritable;
};

enum class OpenVerdict { Opened, Empty, Damaged, Failed };

struct OpenResult {
    OpenVerdict verdict = OpenVerdict::Failed;
    std::string reason;
    std::unique_ptr<Connection> connection;
};

OpenResult Verdict(OpenVerdict verdict, std::string reason) {
    return {verdict, std::move(reason), nullptr};
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that yields one text value (a pragma, a count); fills `text` from the first row.
int QueryText(sqlite3* db, std::string_view sql, std::string& text) {
    Statement statement = Prepare(db, sql);
    if (!statement) return sqlite3_errcode(db);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        text = ColumnText(statement.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the database holds no schema object at all, ours exactly, or something else.
enum class SchemaState { Empty, Ours, Foreign };

int ReadSchemaState(sqlite3* db, SchemaState& state) {
    std::string objects;
    std::string ours;
    std::string applicationId;
    std::string schemaVersion;
    int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) {
        Statement statement = Prepare(db,
                                      "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                      "name = 'preferences' AND sql = ?1");
        if (!statement) return sqlite3_errcode(db);
        sqlite3_bind_text(statement.get(), 1, kCreateTable.data(), static_cast<int>(kCreateTable.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(statement.get());
        if (rc != SQLITE_ROW) return rc;
        ours = ColumnText(statement.get(), 0);
        rc = QueryText(db, "PRAGMA application_id", applicationId);
    }
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA user_version", schemaVersion);
    if (rc != SQLITE_OK) return rc;
    if (objects == "0" && applicationId == "0")
        state = SchemaState::Empty;
    else if (objects == "1" && ours == "1" && applicationId == std::to_string(kApplicationId) &&
             schemaVersion == std::to_string(kSchemaVersion))
        state = SchemaState::Ours;
    else
        state = SchemaState::Foreign;
    return SQLITE_OK;
}

// A path as a SQLite URI filename: the characters that URIs give a meaning to are escaped.
std::string UriFilename(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Opens an existing file, proves it is a sound store of ours, then sets it up for use. Until the
// file has passed, closing must not checkpoint: a damaged set is moved aside as it was found.
// `target` is the path, or a URI when `flags` say so; a file that SQLite can only read (or that
// the flags open read-only) gives a read-only connection.
OpenResult OpenVerified(const std::string& target, int flags) {
    sqlite3* handle = nullptr;
    const int openRc = sqlite3_open_v2(target.c_str(), &handle, flags, nullptr);
    Database db(handle);
    if (openRc != SQLITE_OK)
        return Verdict(OpenVerdict::Failed, handle ? sqlite3_errmsg(handle) : "out of memory");
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);

    std::string integrity;
    int rc = QueryText(handle, "PRAGMA integrity_check", integrity);
    if (IsDamageCode(rc)) return Verdict(OpenVerdict::Damaged, sqlite3_errmsg(handle));
    if (rc != SQLITE_OK) return Verdict(OpenVerdict::Failed, sqlite3_errmsg(handle));
    if (integrity != "ok") return Verdict(OpenVerdict::Damaged, "integrity check: " + integrity);

    SchemaState schema = SchemaState::Foreign;
    rc = ReadSchemaState(handle, schema);
    if (IsDamageCode(rc)) return Verdict(OpenVerdict::Damaged, sqlite3_errmsg(handle));
    if (rc != SQLITE_OK) return Verdict(OpenVerdict::Failed, sqlite3_errmsg(handle));
    if (schema == SchemaState::Empty) return Verdict(OpenVerdict::Empty, {});
    if (schema == SchemaState::Foreign) return Verdict(OpenVerdict::Damaged, "not a preferences store");

    const bool writable = sqlite3_db_readonly(handle, "main") == 0;
    if (writable) {
        std::string journalMode;
        rc = QueryText(handle, "PRAGMA journal_mode = WAL", journalMode);
        if (rc != SQLITE_OK || journalMode != "wal")
            return Verdict(OpenVerdict::Failed,
                           "cannot use a write-ahead log: " + std::string(sqlite3_errmsg(handle)));
        if (sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Verdict(OpenVerdict::Failed, sqlite3_errmsg(handle));
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }

    auto connection = Prepared(std::move(db), writable);
    if (!connection) return Verdict(OpenVerdict::Failed, "cannot prepare its statements");
    return {OpenVerdict::Opened, {}, std::move(connection)};
}

// A sound store that cannot be opened for writing, opened to be read: through its log when the
// log's files can be used, otherwise as the database file alone (which a closed store is whole in).
std::unique_ptr<Connection> OpenForReading(const std::string& path) {
    const std::string uri = UriFilename(path);
    for (const std::string& target : {uri, uri + "?immutable=1"}) {
        OpenResult result = OpenVerified(target, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (result.verdict == OpenVerdict::Opened) return std::move(result.connection);
    }
    return nullptr;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void RemoveStoreFiles(const std::string& databasePath) {
    for (const std::string& file : sqlite_files::StorePaths(databasePath)) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

// Builds a complete empty store beside the path and renames it into place, so that the path only
// ever holds a whole store, already in write-ahead-log mode. Returns what went wrong, if anything.
std::optional<std::string> CreateFreshStore(const std::string& path) {
    const std::string building = path + ".new-" + std::to_string(getpid());
    RemoveStoreFiles(building);
    sqlite3* handle = nullptr;
    const int openRc =
        sqlite3_open_v2(building.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(handle);
    if (openRc != SQLITE_OK) return handle ? sqlite3_errmsg(handle) : "out of memory";
    const std::string setup =
        "PRAGMA journal_mode = WAL; PRAGMA application_id = " + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + std::string(kCreateTable) + ";";
    if (sqlite3_exec(handle, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string failure = sqlite3_errmsg(handle);
        db.reset();
        RemoveStoreFiles(building);
        return failure;
    }
    // Closing checkpoints the log into the file and removes it: the file is the whole store.
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        RemoveStoreFiles(building);
        return std::string("cannot close the new store");
    }
    std::error_code error;
    fs::rename(building, path, error);
    if (error) {
        RemoveStoreFiles(building);
        return error.message();
    }
    SyncDirectory(fs::path(path).parent_path());
    return std::nullopt;
}

// Runs the whole opening of a path: the folder made, abandoned builds removed, the files judged,
// a damaged set moved aside, a fresh store created where none is. Used at start and again by an
// unwritable store before it retries its changes.
Opening OpenStore(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) fs::create_directories(parent, error);
    if (error) return {nullptr, "cannot create " + parent.string() + ": " + error.message()};
    sqlite_files::RemoveAbandonedBuilds(path);

    const sqlite_files::FileInspection inspection = sqlite_files::InspectStoreFiles(path);
    OpenResult result;
    switch (inspection.verdict) {
        case sqlite_files::FileVerdict::Present:
            result = OpenVerified(path, SQLITE_OPEN_READWRITE);
            break;
        case sqlite_files::FileVerdict::Absent:
            result = Verdict(OpenVerdict::Empty, {});
            break;
        case sqlite_files::FileVerdict::Damaged:
            result = Verdict(OpenVerdict::Damaged, inspection.reason);
            break;
    }
    if (result.verdict == OpenVerdict::Opened) {
        if (result.connection->writable) return {std::move(result.connection), std::nullopt};
        return {std::move(result.connection), std::string("the file is read-only")};
    }
    if (result.verdict == OpenVerdict::Failed) return {OpenForReading(path), result.reason};
    if (result.verdict == OpenVerdict::Damaged) {
        const std::optional<std::string> aside = sqlite_files::MoveStoreAside(path);
        if (!aside) return {nullptr, "the file is damaged (" + result.reason + ") and cannot be moved aside"};
        Log::Error("Preferences " + path + " is damaged (" + result.reason + "); moved it to " + *aside +
                   " and started with defaults");
    }
    if (const std::optional<std::string> failure = CreateFreshStore(path)) return {nullptr, *failure};
    result = OpenVerified(path, SQLITE_OPEN_READWRITE);
    if (result.verdict == OpenVerdict::Opened && result.connection->writable)
        return {std::move(result.connection), std::nullopt};
    return {nullptr, result.reason.empty() ? "the new store cannot be written" : result.reason};
}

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

    bool Unwritable() const override { return unwritable_; }

    void RetryPendingWrites() override {
        if (!pending_.Empty()) Commit();
    }

protected:
    std::optional<Value> Read(std::string_view key) const override {
        const PendingChanges::Lookup waiting = pending_.Find(key);
        if (waiting.known) return waiting.value;
        if (!connection_) return std::nullopt;
        StatementRun run(connection_->select.get());
        run.BindText(1, key);
        const int rc = run.Step();
        if (rc == SQLITE_ROW) return DecodeValue(run.get(), 0);
        if (rc != SQLITE_DONE) ReportFailure("read", key);
        return std::nullopt;
    }

    bool Write(std::string_view key, const Value& value) override {
        return Change([&](Connection& c) { return StoreValue(c, key, value); },
                      [&] { pending_.Set(key, value); });
    }

    bool Erase(std::string_view key) override {
        return Change([&](Connection& c) { return EraseValue(c, key); }, [&] { pending_.Erase(key); });
    }

    bool EraseAll() override {
        return Change([](Connection& c) { return EraseEveryValue(c); }, [&] { pending_.EraseAll(); });
    }

    std::vector<std::string> AllKeys() const override {
        std::vector<std::string> keys;
        if (connection_ && !pending_.ErasesAll()) {
            StatementRun run(connection_->keys.get());
            int rc = SQLITE_ROW;
            while ((rc = run.Step()) == SQLITE_ROW) keys.push_back(ColumnText(run.get(), 0));
            if (rc != SQLITE_DONE) ReportFailure("list", "the keys");
        }
        return pending_.KeysOver(keys);
    }

private:
    // A change goes straight to the file while nothing waits; otherwise (or when that fails) it
    // joins the waiting changes, which are committed together when the file can be written.
    template <typename Direct, typename Keep>
    bool Change(const Direct& direct, const Keep& keep) {
        if (pending_.Empty() && connection_ && connection_->writable) {
            if (direct(*connection_)) return true;
            Announce(sqlite3_errmsg(connection_->db.get()));
            keep();
            return false;
        }
        keep();
        Commit();
        return false;
    }

    void Reopen() {
        connection_.reset();
        Opening opening = OpenStore(path_);
        connection_ = std::move(opening.connection);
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
        Connection& c = *connection_;
        sqlite3* db = c.db.get();
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::string(sqlite3_errmsg(db));
        bool done = !pending_.ErasesAll() || EraseEveryValue(c);
        for (const auto& [key, value] : pending_.Entries()) {
            if (!done) break;
            done = value ? StoreValue(c, key, *value) : EraseValue(c, key);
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
        line += sqlite3_errmsg(connection_->db.get());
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

std::string DefaultPreferencesPath() {
    constexpr const char* kRelativePath = "ardeno-catalogue/preferences.sqlite3";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base directory convention ignores a relative data home.
    if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / kRelativePath).string();
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : ".";
    }
    return (fs::path(home) / ".local/share" / kRelativePath).string();
}

}  // namespace ardeno
