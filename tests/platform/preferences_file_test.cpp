// The SQLite file store on disk: values survive a reopen, missing folders are made, a damaged file
// is moved aside byte for byte with one error line while the app starts with defaults, a store
// that cannot be written keeps its changes waiting, and what is not a regular file is refused.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <ostream>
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
// Must match the start of the names the store gives to files it moves aside. If it did not, the
// checks that nothing was moved would find no entries and pass for the wrong reason.
constexpr const char* kAsidePrefix = "preferences.sqlite3.damaged-";

// Adds each comparison as 0 or 1. Lines of other levels do not count, so a test that expects zero
// errors still allows them.
size_t ErrorCount(const ScopedLogCapture& capture) {
    size_t count = 0;
    for (const auto& line : capture.Lines()) count += line.level == LogLevel::Error;
    return count;
}

// GoogleTest makes a new fixture for every test and parameter, so each one starts in its own
// temporary folder. The echo setting is shared by the whole process, which is why TearDown turns
// it back on for the tests that follow.
class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }

    std::string StorePath() const { return (directory_.path() / kFileName).string(); }

    // A store of several pages: enough rows that truncating whole pages loses data.
    void WriteHealthyStore() {
        // The store closes when this function returns, so callers can damage the file with no
        // connection open on it. A failed ASSERT here leaves just this helper, not the test that
        // called it.
        auto store = OpenFilePreferences(StorePath());
        ASSERT_NE(store, nullptr);
        // 200 values of 100 bytes are 20,000 bytes before any overhead, so the file has more than
        // four pages of 4096 bytes, and cutting it to two loses rows.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }

    testing::TempDirectory directory_;
};

TEST_F(FilePreferencesTest, ValuesSurviveAReopenInMissingFolders) {
    const std::string path = (directory_.path() / "a" / "b" / kFileName).string();
    {
        // The inner scope closes the first store before the second opens, so the values below come
        // from the disk and not from the first store's memory.
        auto store = OpenFilePreferences(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("0", 1);
        store->SetFloat("volume", 0.75f);
        store->SetString("name", "Orla");
        store->SetInt("gone", 3);
        // A key written and then deleted must stay gone after the reopen, which a store that saved
        // just the set values would get wrong.
        store->DeleteKey("gone");
    }
    ScopedLogCapture capture;
    auto store = OpenFilePreferences(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("0", 0), 1);
    // 0.75 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(store->GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(store->GetString("name", ""), "Orla");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(ErrorCount(capture), 0u);
}

// Ways a store cannot be written, at <temp>/store/preferences.sqlite3. `block` sets the condition
// up (after a healthy store holding "kept" = 1 was written there, when `storeBefore`) and returns
// what undoes it. With `plainUser` the condition binds only a user who is not root.
struct UnwritableCase {
    const char* name;
    bool storeBefore;
    bool plainUser;
    // Called in the child process before the store under test opens. What it returns must be
    // called in the same process, since it may hold an open database connection.
    std::function<std::function<void()>(const fs::path& folder, const fs::path& database)> block;
};

// Counts by the text and not by the level, so repeats of this one message are told apart from
// other errors.
size_t CannotSaveCount(const ScopedLogCapture& capture) {
    size_t count = 0;
    for (const auto& line : capture.Lines()) count += line.text.find("cannot save here") != std::string::npos;
    return count;
}

std::function<void()> MakeReadOnly(const fs::path& target) {
    // Takes the write bit from owner, group and others alike. Root is not bound by these bits, so
    // the cases that use this set `plainUser`.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Captures the path by value, because the closure is called after the reference it was given
    // may have ended. For a folder the two suffixed names normally do not exist, and the check for
    // existence skips them.
    return [target] {
        // The journals SQLite made beside a read-only file took its mode: undone with it.
        for (const std::string suffix : {"", "-wal", "-shm"})
            if (fs::exists(target.string() + suffix))
                fs::permissions(target.string() + suffix, fs::perms::owner_write, fs::perm_options::add);
    };
}

// BEGIN IMMEDIATE takes SQLite's write lock at once, without a write. The lock belongs to a second
// connection, which competes with the store's own even inside one process. The file must exist
// already, since opening a missing one would create it.
std::function<void()> HoldWriteLock(const fs::path& database) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection stays open until this closure runs, and the lock with it. COMMIT has nothing
    // to save and just ends the transaction.
    return [db] {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
}

// Failure messages name the case, not its bytes.
void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

// An unwritable store keeps its changes waiting (reads see them, the observer hears nothing), says
// so in one line, and commits them all, each then reported, once a retry finds it writable.
class UnwritableStore : public FilePreferencesTest, public ::testing::WithParamInterface<UnwritableCase> {
protected:
    // One level below the temporary folder, so a case can make it read-only or put a plain file in
    // its place while the folder above stays writable.
    fs::path Folder() const { return directory_.path() / "store"; }
    fs::path Database() const { return Folder() / kFileName; }
};

TEST_P(UnwritableStore, KeepsChangesForARetry) {
    const UnwritableCase& unwritable = GetParam();
    fs::create_directories(Folder());
    if (unwritable.storeBefore) {
        // This store goes out of scope before the condition is set up, so "kept" is on disk and no
        // connection of this process is left open on it.
        auto store = OpenFilePreferences(Database().string());
        ASSERT_NE(store, nullptr);
        store->SetInt("kept", 1);
    }
    // The parent judges the body by the returned status alone, which has to be 0. The `plainUser`
    // flag is handed on so that permission cases run as a user whom permissions bind.
    const int status = testing::RunInChild(unwritable.plainUser, directory_.path(), [&] {
        const std::function<void()> unblock = unwritable.block(Folder(), Database());
        ScopedLogCapture capture;
        std::vector<std::string> changes;
        // A store that cannot be written still opens, so the app can run on its changes in memory.
        // This differs from a refused path, for which the open returns null.
        auto store = OpenFilePreferences(Database().string());
        ASSERT_NE(store, nullptr);
        store->SetChangeObserver([&](std::string_view change) { changes.emplace_back(change); });
        store->SetInt("4", 1);
        EXPECT_TRUE(store->Unwritable());
        EXPECT_EQ(store->GetInt("4", 0), 1);
        // Without an earlier store the default 0 comes back. With one, its value must stay
        // readable while writes are blocked.
        EXPECT_EQ(store->GetInt("kept", 0), unwritable.storeBefore ? 1 : 0);
        store->SetString("name", "Orla");
        store->DeleteKey("kept");
        EXPECT_FALSE(store->HasKey("kept"));
        // Keys joins what is on disk with what is waiting: the two pending keys are listed, and
        // "kept" is hidden by its pending deletion although the file may still hold it.
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"4", "name"}));
        // A retry while the store is still blocked must change nothing: no change is reported as
        // saved and the warning is not written a second time.
        store->RetryPendingWrites();
        EXPECT_TRUE(changes.empty()) << changes.front();
        EXPECT_EQ(CannotSaveCount(capture), 1u);

        unblock();
        store->RetryPendingWrites();
        EXPECT_FALSE(store->Unwritable());
        // The changes are reported in key order and not in the order of the calls, which was 4,
        // name, kept. The deletion is reported even where the store never held "kept".
        EXPECT_EQ(changes, (std::vector<std::string>{"4 = 1", "delete kept", "name = Orla"}));
        store.reset();
        // Reads through a new store, so the changes must really have reached the file. "kept" is
        // gone from the disk as well.
        auto reopened = OpenFilePreferences(Database().string());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"4", "name"}));
        EXPECT_FALSE(reopened->Unwritable());
        // Still one line after the failed retry, the successful one and the reopen.
        EXPECT_EQ(CannotSaveCount(capture), 1u);
    });
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStore,
    ::testing::Values(
        UnwritableCase{"ReadOnlyFile", true, true,
                       [](const fs::path&, const fs::path& database) { return MakeReadOnly(database); }},
        UnwritableCase{"ReadOnlyFolder", true, true,
                       [](const fs::path& folder, const fs::path&) { return MakeReadOnly(folder); }},
        UnwritableCase{"ReadOnlyFolderWithoutAStore", false, true,
                       [](const fs::path& folder, const fs::path&) { return MakeReadOnly(folder); }},
        // Moved aside and replaced by a fresh store once the folder can be written.
        UnwritableCase{"DamagedInAReadOnlyFolder", false, true,
                       [](const fs::path& folder, const fs::path& database) {
                           // The bytes must be written before the folder loses its write
                           // permission, or the damaged file could not be created.
                           WriteBytes(database, std::string(8192, 'x'));
                           return MakeReadOnly(folder);
                       }},
        UnwritableCase{"FolderIsAPlainFile", false, false,
                       [](const fs::path& folder, const fs::path&) {
                           // The test has just created this folder and left it empty, so a plain
                           // remove is enough. The undo step removes the file and does not restore
                           // the folder, so the retry also has to create the folder itself.
                           fs::remove(folder);
                           WriteBytes(folder, "not a folder");
                           return std::function<void()>([folder] { fs::remove(folder); });
                       }},
        // Held for longer than a write waits for it.
        UnwritableCase{"LockedByAnotherProcess", true, false,
                       [](const fs::path&, const fs::path& database) { return HoldWriteLock(database); }}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

TEST_F(FilePreferencesTest, ChangesThatNeverCommitAreNamedWhenTheStoreCloses) {
    WriteBytes(directory_.path() / "plain-file", "not a folder");
    ScopedLogCapture capture;
    // A path below a plain file cannot be created, so both changes are still waiting when the
    // store closes.
    auto store = OpenFilePreferences((directory_.path() / "plain-file" / kFileName).string());
    ASSERT_NE(store, nullptr);
    store->SetInt("0", 1);
    store->SetInt("1", 1);
    // Closing must come before the checks, since the count of lost changes is written at that
    // point. It makes one of the two error lines expected.
    store.reset();
    EXPECT_EQ(ErrorCount(capture), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "not saved: 2 changes")) << capture.Lines().back().text;
}

// Things at the store's path, or at a journal's name beside it, that are not regular files.
struct RefusedCase {
    const char* name;
    std::function<void(const fs::path& database)> make;
    const char* kind;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

// A refused path gets one clear line and is left as it was.
class RefusedPath : public FilePreferencesTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refusal is checked twice: PreferencesPathProblem must name the kind of thing found, and
// opening must return null with a single error line. Nothing may be moved aside, because these are
// not damaged stores but things that belong to something else.
TEST_P(RefusedPath, IsLeftAsItWas) {
    const fs::path database = StorePath();
    GetParam().make(database);
    // fs::status follows links, so for the link to /dev/null this is the type of the device and
    // not of the link.
    const auto before = fs::status(database).type();
    const std::optional<std::string> problem = PreferencesPathProblem(database.string());
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(std::string("is a ") + GetParam().kind + ", not a regular file"),
              std::string::npos)
        << *problem;

    ScopedLogCapture capture;
    EXPECT_EQ(OpenFilePreferences(database.string()), nullptr);
    EXPECT_EQ(ErrorCount(capture), 1u);
    EXPECT_EQ(fs::status(database).type(), before);
    EXPECT_TRUE(EntriesStartingWith(directory_.path(), kAsidePrefix).empty());
}

// Opening a FIFO can block until its other end is opened, so a store that went ahead with one
// might hang at start rather than fail.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPath,
    ::testing::Values(
        RefusedCase{"Fifo", [](const fs::path& db) { ASSERT_EQ(mkfifo(db.c_str(), 0600), 0); }, "FIFO"},
        RefusedCase{"Folder", [](const fs::path& db) { fs::create_directory(db); }, "folder"},
        RefusedCase{"LinkToTheNullDevice", [](const fs::path& db) { fs::create_symlink("/dev/null", db); },
                    "character device"},
        RefusedCase{"FifoAsItsLog",
                    [](const fs::path& db) {
                        // The database itself is an acceptable empty file, so the FIFO at the
                        // log's name is the sole reason left for a refusal.
                        WriteBytes(db, "");
                        ASSERT_EQ(mkfifo((db.string() + "-wal").c_str(), 0600), 0);
                    },
                    "FIFO"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The path is sound enough to open at first, with the change held in memory, and turns into a FIFO
// afterwards. So the check made on opening is not enough, and a retry has to look at the path
// again.
TEST_F(FilePreferencesTest, ARetryLeavesAFifoThatTookTheFilesPlace) {
    const fs::path folder = directory_.path() / "store";
    WriteBytes(folder, "not a folder");
    auto store = OpenFilePreferences((folder / kFileName).string());
    ASSERT_NE(store, nullptr);
    store->SetInt("4", 1);
    fs::remove(folder);
    fs::create_directory(folder);
    ASSERT_EQ(mkfifo((folder / kFileName).c_str(), 0600), 0);

    store->RetryPendingWrites();
    // The change must survive the refused retry: it is still readable, and the store still counts
    // as unwritable.
    EXPECT_TRUE(store->Unwritable());
    EXPECT_EQ(store->GetInt("4", 0), 1);
    EXPECT_TRUE(fs::is_fifo(folder / kFileName));
}

// A missing path is no problem, since opening a store creates the file, and neither is an empty
// file.
TEST(PreferencesPathProblemTest, AcceptsARegularFileAndAMissingPath) {
    testing::TempDirectory directory;
    EXPECT_EQ(PreferencesPathProblem((directory.path() / "missing.sqlite3").string()), std::nullopt);
    WriteBytes(directory.path() / "file.sqlite3", "");
    EXPECT_EQ(PreferencesPathProblem((directory.path() / "file.sqlite3").string()), std::nullopt);
}

// A process that has ended: its id is free (until the system gives it out again).
pid_t EndedProcess() {
    // The child leaves through _exit so that it does not run the exit handlers or flush the
    // buffers it inherited from the test program. Until waitpid has collected it, an ended child
    // still holds its process id, so the wait is what frees it.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FilePreferencesTest, BuildsLeftByEndedProcessesAreRemovedAtTheNextStart) {
    const std::string database = StorePath();
    const std::string ended = database + ".new-" + std::to_string(EndedProcess());
    // Process 1 runs for as long as the system does, so this build has a living owner and must
    // stay.
    const std::string running = database + ".new-1";
    // "notes" is not a process id, so the file just shares the prefix and must stay too.
    const std::string unrelated = database + ".new-notes";
    for (const std::string& file : {ended, ended + "-journal", running, unrelated})
        WriteBytes(file, "partial");

    ScopedLogCapture capture;
    auto store = OpenFilePreferences(database);
    ASSERT_NE(store, nullptr);
    // The build and its journal must both go: a journal left alone would lie there for good, or be
    // taken for that of a later build with the same id.
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_FALSE(fs::exists(ended + "-journal"));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_EQ(ErrorCount(capture), 0u);
}

void Resize(const fs::path& file, uintmax_t size) {
    fs::resize_file(file, size);
}

// The generator's output is fixed by the C++ standard, so a seed gives the same bytes on every run
// and a failure can be repeated. The cast keeps the low 8 bits of each number.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

void ReplaceWithForeignDatabase(const fs::path& file) {
    // Without this, sqlite3_open would open the healthy store and not start a new database. The
    // result is sound as SQLite files go, so its schema is all that can give it away.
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
    // More than two pages must exist, so that the replaced bytes, 4096 to 8191, lie wholly inside
    // the file and its length stays the same. A check of the length or of the header alone would
    // then not notice the damage.
    ASSERT_GT(bytes.size(), 8192u);
    bytes.replace(4096, 4096, RandomBytes(4096, 7));
    WriteBytes(file, bytes);
}

// A foreign database in write-ahead-log mode, caught with committed pages still in its log.
void ReplaceWithForeignDatabaseAndLiveLog(const fs::path& file) {
    // Built under another name because SQLite folds the log into the database and deletes it when
    // the last connection closes. The copies have to be taken while `db` is still open.
    const fs::path side = file.string() + ".side";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(side.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(side, file, fs::copy_options::overwrite_existing);
    // The log must carry the copied database's name with "-wal" added, as that is how SQLite pairs
    // the two.
    fs::copy_file(side.string() + "-wal", file.string() + "-wal", fs::copy_options::overwrite_existing);
    sqlite3_close(db);
    fs::remove(side);
    // Makes sure the case is what it claims: with an empty log it would be no more than the plain
    // foreign database.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// The moved database's name, from any file of the moved set.
std::string AsideBaseName(std::string name) {
    // The first entry found may be the database or one of its companions, and for a journal
    // without a database there is nothing else. "preferences.sqlite3.damaged-7-wal" gives
    // "preferences.sqlite3.damaged-7". The length is compared first because the unsigned
    // subtraction would wrap for a shorter name.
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
    // Decides both expectations: true means one error line and the files kept aside, false means
    // neither.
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
    // Holds only the files that exist after the damage, keyed by suffix. "-shm" is left out, as it
    // is an index that SQLite rebuilds from the log and holds no data of its own.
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
        // Gives the second start something to find, which shows that the fresh store was really
        // written at the original path.
        store->SetInt("after", 1);
        EXPECT_EQ(ErrorCount(capture), GetParam().movedAside ? 1u : 0u);
    }

    const std::vector<std::string> aside = EntriesStartingWith(directory_.path(), kAsidePrefix);
    if (GetParam().movedAside) {
        // Must end the test when nothing was moved, since front() on an empty vector is undefined.
        ASSERT_FALSE(aside.empty());
        const std::string asideDatabase = (directory_.path() / AsideBaseName(aside.front())).string();
        // Each companion must be found under the same new base name as the database, or SQLite
        // could no longer pair them. Comparing inside EXPECT_TRUE keeps thousands of raw bytes out
        // of a failure message.
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(ReadBytes(asideDatabase + suffix) == bytes)
                << "file" << suffix << " changed when moved";
    } else {
        EXPECT_TRUE(aside.empty());
    }

    // The second start must find a sound store: no error, the one key written above, and the same
    // set of files aside as before.
    ScopedLogCapture capture;
    auto store = OpenFilePreferences(database.string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(ErrorCount(capture), 0u);
    EXPECT_EQ(EntriesStartingWith(directory_.path(), kAsidePrefix), aside);
}

// The cuts shrink the healthy file to different points: 5096 bytes end inside the second page,
// 8192 exactly after it, 100 after SQLite's file header and 40 inside that header. In the journal
// and log cases the database is left intact and just its companion is bad, yet the whole set is
// moved.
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
    // Copied at once, because the pointers from getenv may no longer be valid after setenv changes
    // the same variable.
    const std::string data = savedData ? savedData : "";
    const std::string home = savedHome ? savedHome : "";

    // Fixed values make the expected paths independent of who runs the test.
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(DefaultPreferencesPath(), "/data/ardeno-catalogue/preferences.sqlite3");
    // The XDG convention has relative paths ignored, so this must give the same result as an unset
    // variable.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DefaultPreferencesPath(), "/home/tester/.local/share/ardeno-catalogue/preferences.sqlite3");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultPreferencesPath(), "/home/tester/.local/share/ardeno-catalogue/preferences.sqlite3");

    // The old pointers serve just to tell unset from set, and the text comes from the copies. A
    // variable that was unset is removed again and not left empty. The checks above use EXPECT, so
    // a failure there still reaches this clean-up.
    savedData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace ardeno
