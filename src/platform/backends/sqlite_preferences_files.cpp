// Judges a SQLite store's files by their documented on-disk formats, and moves a damaged set aside.
// The checks are the ones SQLite cannot be trusted to make loudly: a torn or truncated database,
// a rollback journal (this store never writes one) and a write-ahead log whose header is not valid.
#include "platform/backends/sqlite_preferences_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ardeno::sqlite_files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};
constexpr size_t kDatabaseHeaderSize = 100;
constexpr size_t kWalHeaderSize = 32;
constexpr uint32_t kWalMagicLittleEndian = 0x377f0682;
constexpr uint32_t kWalMagicBigEndian = 0x377f0683;
constexpr uint32_t kWalFormatVersion = 3007000;

// Size of a regular file, or nothing when it does not exist.
std::optional<uintmax_t> FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

bool IsNonEmpty(const std::string& path) {
    return FileSize(path).value_or(0) > 0;
}

template <size_t N>
bool ReadPrefix(const std::string& path, std::array<unsigned char, N>& bytes) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), N);
    return in.gcount() == static_cast<std::streamsize>(N);
}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// The page size field: a power of two from 512 to 32768, or 1 meaning 65536; 0 when invalid.
uint32_t DatabasePageSize(const unsigned char* header) {
    const uint32_t field = uint32_t{header[16]} << 8 | header[17];
    const uint32_t size = field == 1 ? 65536 : field;
    const bool powerOfTwo = size != 0 && (size & (size - 1)) == 0;
    return powerOfTwo && size >= 512 ? size : 0;
}

std::optional<std::string> FindDatabaseDamage(const std::string& path, uintmax_t size, uint32_t& pageSize) {
    std::array<unsigned char, kDatabaseHeaderSize> header{};
    if (size < kDatabaseHeaderSize || !ReadPrefix(path, header)) return "shorter than a database header";
    if (std::string_view(reinterpret_cast<const char*>(header.data()), kDatabaseMagic.size()) !=
        kDatabaseMagic)
        return "not a SQLite database";
    pageSize = DatabasePageSize(header.data());
    if (pageSize == 0) return "invalid page size in the header";
    if (size % pageSize != 0) return "truncated inside a page";
    // The header's page count is authoritative only while it matches the change counter.
    const uint32_t pageCount = BigEndian32(&header[28]);
    const bool countValid = pageCount != 0 && BigEndian32(&header[24]) == BigEndian32(&header[92]);
    if (countValid && size < uintmax_t{pageCount} * pageSize) return "truncated: pages are missing";
    return std::nullopt;
}

// The write-ahead log header checksum: SQLite's Fibonacci-weighted sum over the first 24 bytes,
// read as 32-bit words in the byte order that the magic number names.
bool WalChecksumMatches(const std::array<unsigned char, kWalHeaderSize>& header, bool bigEndian) {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        const unsigned char* p = &header[i];
        const uint32_t x0 = bigEndian ? BigEndian32(p) : LittleEndian32(p);
        const uint32_t x1 = bigEndian ? BigEndian32(p + 4) : LittleEndian32(p + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return s0 == BigEndian32(&header[24]) && s1 == BigEndian32(&header[28]);
}

std::optional<std::string> FindWalDamage(const std::string& walPath, uint32_t databasePageSize) {
    std::array<unsigned char, kWalHeaderSize> header{};
    if (!ReadPrefix(walPath, header)) return "write-ahead log shorter than its header";
    const uint32_t magic = BigEndian32(&header[0]);
    if (magic != kWalMagicLittleEndian && magic != kWalMagicBigEndian) return "write-ahead log is not one";
    if (BigEndian32(&header[4]) != kWalFormatVersion) return "write-ahead log of an unknown version";
    if (BigEndian32(&header[8]) != databasePageSize) return "write-ahead log of another page size";
    if (!WalChecksumMatches(header, magic == kWalMagicBigEndian))
        return "write-ahead log header checksum fails";
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// "<path>.damaged-<stamp>", with "-2", "-3"... when a set moved in the same second exists.
std::string FreeAsideName(const std::string& databasePath) {
    const std::string base = databasePath + ".damaged-" + UtcStamp();
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool taken = false;
        for (const std::string& path : StorePaths(name)) {
            std::error_code error;
            taken = taken || fs::exists(fs::symlink_status(path, error));
        }
        if (!taken) return name;
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "folder";
    if (S_ISFIFO(mode)) return "FIFO";
    if (S_ISCHR(mode)) return "character device";
    if (S_ISBLK(mode)) return "block device";
    if (S_ISSOCK(mode)) return "socket";
    return "special file";
}

// The PID in "<name>.new-PID" or "<name>.new-PID<companion suffix>", or nothing.
std::optional<pid_t> BuildingProcess(const std::string& entry, const std::string& prefix) {
    if (entry.rfind(prefix, 0) != 0) return std::nullopt;
    std::string rest = entry.substr(prefix.size());
    for (const std::string suffix : {"-journal", "-wal", "-shm"}) {
        if (rest.size() > suffix.size() &&
            rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
            rest.resize(rest.size() - suffix.size());
            break;
        }
    }
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(rest));
}

bool ProcessIsGone(pid_t pid) {
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::optional<std::string> FindNonRegularFile(const std::string& databasePath) {
    for (const std::string& path : StorePaths(databasePath)) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return path + " is a " + KindOf(info.st_mode) + ", not a regular file";
    }
    return std::nullopt;
}

void RemoveAbandonedBuilds(const std::string& databasePath) {
    const fs::path database(databasePath);
    const fs::path folder = database.parent_path().empty() ? fs::path(".") : database.parent_path();
    const std::string prefix = database.filename().string() + ".new-";
    std::error_code error;
    std::vector<fs::path> abandoned;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::optional<pid_t> pid = BuildingProcess(it->path().filename().string(), prefix);
        std::error_code statusError;
        if (pid && *pid != getpid() && ProcessIsGone(*pid) &&
            fs::is_regular_file(it->symlink_status(statusError)))
            abandoned.push_back(it->path());
    }
    for (const fs::path& file : abandoned) fs::remove(file, error);
}

std::vector<std::string> StorePaths(const std::string& databasePath) {
    return {databasePath, databasePath + "-journal", databasePath + "-wal", databasePath + "-shm"};
}

FileInspection InspectStoreFiles(const std::string& databasePath) {
    const std::string journalPath = databasePath + "-journal";
    const std::string walPath = databasePath + "-wal";
    const uintmax_t size = FileSize(databasePath).value_or(0);
    if (size == 0) {
        // SQLite would delete such a log or replay such a journal into nothing: keep them instead.
        if (IsNonEmpty(journalPath)) return {FileVerdict::Damaged, "a rollback journal without a database"};
        if (IsNonEmpty(walPath)) return {FileVerdict::Damaged, "a write-ahead log without a database"};
        return {FileVerdict::Absent, {}};
    }
    uint32_t pageSize = 0;
    if (auto damage = FindDatabaseDamage(databasePath, size, pageSize))
        return {FileVerdict::Damaged, *damage};
    // The store is created in write-ahead-log mode before it is put in place, so no rollback
    // journal of its own ever lies beside it: one that does belongs to something else.
    if (IsNonEmpty(journalPath)) return {FileVerdict::Damaged, "a stale rollback journal"};
    if (IsNonEmpty(walPath)) {
        if (auto damage = FindWalDamage(walPath, pageSize)) return {FileVerdict::Damaged, *damage};
    }
    return {FileVerdict::Present, {}};
}

std::optional<std::string> MoveStoreAside(const std::string& databasePath) {
    const std::string asideName = FreeAsideName(databasePath);
    const std::vector<std::string> from = StorePaths(databasePath);
    const std::vector<std::string> to = StorePaths(asideName);
    // The database first: if the move stops half-way, what is left at the path is never mistaken
    // for a healthy store with its journal gone.
    for (size_t i = 0; i < from.size(); ++i) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(from[i], error))) continue;
        fs::rename(from[i], to[i], error);
        if (error && i == 0) return std::nullopt;
    }
    return asideName;
}

}  // namespace ardeno::sqlite_files
