// The opening of the SQLite preferences store: every file is proved a sound store of ours before
// it is used, and the database at the path is only ever replaced by a whole store built beside it.
#include "platform/backends/sqlite_preferences_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/backends/sqlite_preferences_files.h"
#include "platform/log.h"

namespace ardeno::sqlite_store {

namespace {

namespace fs = std::filesystem;

// The schema is recognised by these exactly: a file with anything else is not a store of ours.
// The numbers are written into SQL text as constants; nothing from outside ever is.
constexpr int32_t kApplicationId = 0x41524450;
constexpr int kSchemaVersion = 1;
constexpr std::string_view kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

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
    sqlite3_busy_timeout(handle, kLockWaitMilliseconds);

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

    auto connection = PrepareConnection(std::move(db), writable);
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

}  // namespace

Opening OpenStore(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) fs::create_directories(parent, error);
    if (error) return {nullptr, "cannot create " + parent.string() + ": " + error.message()};
    // Checked again at each opening: what replaced the file since the start is never read or replaced.
    if (std::optional<std::string> refused = sqlite_files::FindNonRegularFile(path))
        return {nullptr, refused};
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

}  // namespace ardeno::sqlite_store
