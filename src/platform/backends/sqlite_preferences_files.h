// The files of one SQLite preferences store on disk: the database and its journal companions.
// Used by the SQLite preferences backend before it lets SQLite touch them: judges their bytes
// (SQLite would silently discard or replay a bad journal), and moves a damaged set aside intact.
// Never modifies a file it judges; never deletes one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ardeno::sqlite_files {

// The database path followed by its companions: "-journal", "-wal" and "-shm".
std::vector<std::string> StorePaths(const std::string& databasePath);

enum class FileVerdict {
    Absent,   // no database, or a zero-length one (SQLite reads that as an empty database)
    Present,  // a database whose bytes and journals look sound; SQLite decides the rest
    Damaged,  // bytes that no healthy store has; `reason` says what
};

struct FileInspection {
    FileVerdict verdict = FileVerdict::Absent;
    std::string reason;
};

FileInspection InspectStoreFiles(const std::string& databasePath);

// Renames the database and every companion that exists to "<path>.damaged-<UTC time>" (plus the
// companion's suffix), bytes untouched. Returns the database's new name, or nothing when the
// database itself could not be moved.
std::optional<std::string> MoveStoreAside(const std::string& databasePath);

}  // namespace ardeno::sqlite_files
