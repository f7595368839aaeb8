// One open SQLite database of the preferences store and its kept statements: the store's SQL.
// Used by the SQLite preferences backend (the store and its opening) only. SQL is fixed text; keys
// and values only ever travel as bound parameters. Knows nothing of waiting changes or files.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/preferences.h"

namespace ardeno::sqlite_store {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A statement kept for the life of its database; empty when the SQL cannot be prepared.
Statement Prepare(sqlite3* db, std::string_view sql);
// A text column of the current row, embedded zero bytes included.
std::string ColumnText(sqlite3_stmt* statement, int column);

// How long a statement waits for a lock that another process holds on the store.
constexpr int kLockWaitMilliseconds = 2000;

// An open database of ours with its kept statements. A read-only one serves reads only.
struct Connection {
    Database db;  // declared first: closed after the statements are finalised
    Statement select, upsert, erase, eraseAll, keys;
    bool writable = false;
};

// Nothing when a statement cannot be prepared.
std::unique_ptr<Connection> PrepareConnection(Database db, bool writable);

// Each returns whether the statement ran; ErrorText then says why it did not.
bool ReadValue(const Connection& connection, std::string_view key,
               std::optional<PreferencesStore::Value>& value);
bool ListKeys(const Connection& connection, std::vector<std::string>& keys);
bool StoreValue(const Connection& connection, std::string_view key, const PreferencesStore::Value& value);
bool EraseValue(const Connection& connection, std::string_view key);
bool EraseEveryValue(const Connection& connection);
std::string ErrorText(const Connection& connection);

}  // namespace ardeno::sqlite_store
