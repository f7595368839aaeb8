// Opening the SQLite preferences store at a path: the folder made, leftovers of killed builds
// removed, the files judged, a damaged set moved aside, a fresh store built where none is, and a
// store that cannot be written opened to be read. Used by the store at start and before it retries
// its waiting changes. Logs only the moving aside of a damaged set; the store says the rest.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backends/sqlite_preferences_connection.h"

namespace ardeno::sqlite_store {

// What opening gave: a connection (read-only when the file cannot be written, none when nothing
// can be read there), and why the store cannot write, if it cannot.
struct Opening {
    std::unique_ptr<Connection> connection;
    std::optional<std::string> unwritable;
};

Opening OpenStore(const std::string& path);

}  // namespace ardeno::sqlite_store
