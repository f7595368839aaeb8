// The SQLite file store on disk: values survive a reopen, missing folders are made, and a damaged
// file is moved aside byte for byte with one error line while the app starts with defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <functional>
#include <map>
#include <random>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/preferences_files_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;
using testing::EntriesStartingWith;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kFileName = "preferences.sqlite3";
constexpr const char* kAsidePrefix = "preferences.sqlite3.damaged-";

size_t ErrorCount(const ScopedLogCapture& capture) {
    size_t count = 0;
    for (const auto& line : capture.Lines()) count += line.level == LogLevel::Error;
    return count;
}

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }

    std::string StorePath() const { return (directory_.path() / kFileName).string(); }

    // A store of several pages: enough rows that truncating whole pages loses data.
    void WriteHealthyStore() {
        auto store = OpenFilePreferences(StorePath());
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }

    testing::TempDirectory directory_;
};

TEST_F(FilePreferencesTest, ValuesSurviveAReopenInMissingFolders) {
    const std::string path = (directory_.path() / "a" / "b" / kFileName).string();
    {
        auto store = OpenFilePreferences(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("0", 1);
        store->SetFloat("volume", 0.75f);
        store->SetString("name", "Orla");
        store->SetInt("gone", 3);
        store->DeleteKey("gone");
    }
    ScopedLogCapture capture;
    auto store = OpenFilePreferences(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("0", 0), 1);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(store->GetString("name", ""), "Orla");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(ErrorCount(capture), 0u);
}

TEST_F(FilePreferencesTest, NoStoreAtAnImpossiblePathIsOneErrorLine) {
    WriteBytes(directory_.path() / "plain-file", "not a folder");
    ScopedLogCapture capture;
    EXPECT_EQ(OpenFilePreferences((directory_.path() / "plain-file" / kFileName).string()), nullptr);
    EXPECT_EQ(ErrorCount(capture), 1u);
}

void Resize(const fs::path& file, uintmax_t size) {
    fs::resize_file(file, size);
}

std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

void ReplaceWithForeignDatabase(const fs::path& file) {
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE preferences (name TEXT, value INTEGER); INSERT INTO preferences "
                           "VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Overwrites the second page, a b-tree page of the table, leaving the header sound.
void CorruptSecondPage(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8192u);
    bytes.replace(4096, 4096, RandomBytes(4096, 7));
    WriteBytes(file, bytes);
}

// A foreign database in write-ahead-log mode, caught with committed pages still in its log.
void ReplaceWithForeignDatabaseAndLiveLog(const fs::path& file) {
    const fs::path side = file.string() + ".side";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(side.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(side, file, fs::copy_options::overwrite_existing);
    fs::copy_file(side.string() + "-wal", file.string() + "-wal", fs::copy_options::overwrite_existing);
    sqlite3_close(db);
    fs::remove(side);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// The moved database's name, from any file of the moved set.
std::string AsideBaseName(std::string name) {
    for (const std::string suffix : {"-journal", "-wal", "-shm"}) {
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& database)> damage;
    bool movedAside;
};

// Failure messages name the case, not its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// A damaged store starts empty with its files' bytes kept aside, and the next start moves nothing.
class DamagedStore : public FilePreferencesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, StartsEmptyAndKeepsItsBytes) {
    WriteHealthyStore();
    const fs::path database = StorePath();
    GetParam().damage(database);
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const fs::path file = database.string() + suffix;
        if (fs::exists(file)) before[suffix] = ReadBytes(file);
    }

    {
        ScopedLogCapture capture;
        auto store = OpenFilePreferences(database.string());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("after", 1);
        EXPECT_EQ(ErrorCount(capture), GetParam().movedAside ? 1u : 0u);
    }

    const std::vector<std::string> aside = EntriesStartingWith(directory_.path(), kAsidePrefix);
    if (GetParam().movedAside) {
        ASSERT_FALSE(aside.empty());
        const std::string asideDatabase = (directory_.path() / AsideBaseName(aside.front())).string();
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(ReadBytes(asideDatabase + suffix) == bytes)
                << "file" << suffix << " changed when moved";
    } else {
        EXPECT_TRUE(aside.empty());
    }

    ScopedLogCapture capture;
    auto store = OpenFilePreferences(database.string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(ErrorCount(capture), 0u);
    EXPECT_EQ(EntriesStartingWith(directory_.path(), kAsidePrefix), aside);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStore,
    ::testing::Values(
        DamageCase{"Garbage", [](const fs::path& db) { WriteBytes(db, RandomBytes(8192, 1)); }, true},
        DamageCase{"TruncatedInsideAPage", [](const fs::path& db) { Resize(db, 4096 + 1000); }, true},
        DamageCase{"TruncatedAtAPageBoundary", [](const fs::path& db) { Resize(db, 2 * 4096); }, true},
        DamageCase{"HeaderOnly", [](const fs::path& db) { Resize(db, 100); }, true},
        DamageCase{"ShorterThanAHeader", [](const fs::path& db) { Resize(db, 40); }, true},
        DamageCase{"FailsTheIntegrityCheck", CorruptSecondPage, true},
        DamageCase{"AnotherSchema", ReplaceWithForeignDatabase, true},
        DamageCase{"AnotherSchemaWithALiveLog", ReplaceWithForeignDatabaseAndLiveLog, true},
        DamageCase{"StaleRollbackJournal",
                   [](const fs::path& db) {
                       const std::string journalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
                       WriteBytes(db.string() + "-journal", journalMagic + RandomBytes(4096, 2));
                   },
                   true},
        DamageCase{"GarbageWriteAheadLog",
                   [](const fs::path& db) { WriteBytes(db.string() + "-wal", RandomBytes(4096 + 56, 3)); },
                   true},
        DamageCase{"JournalWithoutADatabase",
                   [](const fs::path& db) { fs::rename(db, db.string() + "-journal"); }, true},
        // SQLite reads a zero-length file as an empty database: nothing in it to keep or lose.
        DamageCase{"ZeroLength", [](const fs::path& db) { Resize(db, 0); }, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(DefaultPreferencesPathTest, FollowsTheDataHomeConvention) {
    const char* savedData = getenv("XDG_DATA_HOME");
    const char* savedHome = getenv("HOME");
    const std::string data = savedData ? savedData : "";
    const std::string home = savedHome ? savedHome : "";

    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(DefaultPreferencesPath(), "/data/ardeno-catalogue/preferences.sqlite3");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DefaultPreferencesPath(), "/home/tester/.local/share/ardeno-catalogue/preferences.sqlite3");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultPreferencesPath(), "/home/tester/.local/share/ardeno-catalogue/preferences.sqlite3");

    savedData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace ardeno
