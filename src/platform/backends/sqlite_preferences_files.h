// The files of one SQLite preferences store on disk: the database and its journal companions.
// Used by the SQLite preferences backend before it lets SQLite touch them: refuses what is not a
// regular file, judges their bytes (SQLite would silently discard or replay a bad journal), and
// moves a damaged set aside intact. Never modifies a file it judges; deletes only the leftovers of
// a fresh store whose building process was killed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ardeno::sqlite_files {

// The database path followed by its companions: "-journal", "-wal" and "-shm".
std::vector<std::string> StorePaths(const std::string& databasePath);

// The first of the store's paths that names something other than a regular file (a folder, a FIFO,
// a device, a socket; symbolic links followed), said as "PATH is a KIND, not a regular file".
std::optional<std::string> FindNonRegularFile(const std::string& databasePath);

// Removes "<path>.new-PID" (and its companions) left by a process PID that no longer runs.
void RemoveAbandonedBuilds(const std::string& databasePath);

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
