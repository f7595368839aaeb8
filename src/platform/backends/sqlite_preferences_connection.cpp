// The preferences store's SQL on one open database: kept statements, values bound and decoded in
// SQLite's own kinds (a NaN float travels as NULL, the one NULL this store writes).
#include "platform/backends/sqlite_preferences_connection.h"

#include <cmath>
#include <limits>

namespace ardeno::sqlite_store {

namespace {

// One execution of a kept statement: it is reset and unbound afterwards, whatever happened.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementRun() {
        // Reset comes first because it ends the execution: a SELECT left on its row would keep a
        // read transaction open on the shared connection. Resetting after a failed step leaves
        // that step's error on the database, so ErrorText still finds it once the run is gone.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    // Two copies would each reset the same statement, the second possibly in the middle of a later
    // run.
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    void BindText(int index, std::string_view text) {
        // The explicit length lets views without a terminating zero, and text with zero bytes
        // inside, be bound whole. SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's
        // text need not outlive this call.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    // Borrowed from the Connection, which must outlive the run.
    sqlite3_stmt* statement_;
};

// The value column is declared without a type, so SQLite converts nothing on storing: 1.0 comes
// back as a float and the text "1" as a string.
std::optional<PreferencesStore::Value> DecodeValue(sqlite3_stmt* statement, int column) {
    using Kind = PreferencesStore::Value::Kind;
    PreferencesStore::Value value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 stored = sqlite3_column_int64(statement, column);
            // A stored 2147483648 is one past the largest int32_t; it yields no value instead of
            // wrapping to a negative number.
            if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            value.kind = Kind::Int;
            value.intValue = static_cast<int32_t>(stored);
            return value;
        }
        case SQLITE_FLOAT:
            value.kind = Kind::Float;
            // Exact for floats written by BindValue: widening to double loses nothing, so
            // narrowing gives the same float back.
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

}  // namespace

Statement Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                       nullptr);
    return Statement(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size, since this call may convert the column to UTF-8 and the
    // byte count must describe the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::unique_ptr<Connection> PrepareConnection(Database db, bool writable) {
    auto connection = std::make_unique<Connection>();
    // Kept because `db` is empty after the move below.
    sqlite3* handle = db.get();
    connection->db = std::move(db);
    connection->select = Prepare(handle, "SELECT value FROM preferences WHERE key = ?1");
    connection->upsert = Prepare(handle, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    connection->erase = Prepare(handle, "DELETE FROM preferences WHERE key = ?1");
    connection->eraseAll = Prepare(handle, "DELETE FROM preferences");
    connection->keys = Prepare(handle, "SELECT key FROM preferences ORDER BY key");
    connection->writable = writable;
    // Preparing fails when the table is missing, so the schema must exist by now. On failure the
    // connection is dropped here, finalising the statements and then closing the database.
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

// Commits by itself when no transaction is open; between CommitPending's BEGIN and COMMIT it
// becomes part of that transaction.
bool StoreValue(const Connection& connection, std::string_view key, const PreferencesStore::Value& value) {
    StatementRun run(connection.upsert.get());
    run.BindText(1, key);
    BindValue(run, 2, value);
    return run.Step() == SQLITE_DONE;
}

// Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success.
bool EraseValue(const Connection& connection, std::string_view key) {
    StatementRun run(connection.erase.get());
    run.BindText(1, key);
    return run.Step() == SQLITE_DONE;
}

bool EraseEveryValue(const Connection& connection) {
    StatementRun run(connection.eraseAll.get());
    return run.Step() == SQLITE_DONE;
}

bool ReadValue(const Connection& connection, std::string_view key,
               std::optional<PreferencesStore::Value>& value) {
    StatementRun run(connection.select.get());
    run.BindText(1, key);
    const int rc = run.Step();
    // An absent key gives true with no value, and so does a row that DecodeValue rejects; only a
    // failed step gives false.
    value = rc == SQLITE_ROW ? DecodeValue(run.get(), 0) : std::nullopt;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Appends to `keys`; when a step fails midway, the keys read so far stay in it.
bool ListKeys(const Connection& connection, std::vector<std::string>& keys) {
    StatementRun run(connection.keys.get());
    int rc = SQLITE_ROW;
    while ((rc = run.Step()) == SQLITE_ROW) keys.push_back(ColumnText(run.get(), 0));
    return rc == SQLITE_DONE;
}

// Describes the latest failed call on this connection, so read it before using the connection
// again.
std::string ErrorText(const Connection& connection) {
    return sqlite3_errmsg(connection.db.get());
}

}  // namespace ardeno::sqlite_store
