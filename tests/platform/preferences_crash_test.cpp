// Durability of the SQLite file store across a killed process: a child writes keys one by one and
// reports each write over a pipe once the call has returned; it is killed with SIGKILL at random
// moments. Every reported write must read back, the file must pass SQLite's integrity check, and no
// half-built store may be left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/preferences_files_support.h"

namespace ardeno {
namespace {

constexpr int kRounds = 60;

std::string RoundKey(int round, int32_t index) {
    return "r" + std::to_string(round) + "." + std::to_string(index);
}

// The child: opens the store and writes until it is killed. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int round, int reportFd) {
    Log::SetEchoToStderr(false);
    auto store = OpenFilePreferences(path);
    if (!store) _exit(3);
    for (int32_t index = 0;; ++index) {
        store->SetInt(RoundKey(round, index), index);
        store->SetInt("latest", index);
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(4);
    }
}

// Waits until the child has reported `count` writes (or died); returns the last index read.
int32_t AwaitReports(int readFd, int count) {
    int32_t last = -1;
    int32_t index = 0;
    for (int i = 0; i < count && read(readFd, &index, sizeof index) == sizeof index; ++i) last = index;
    return last;
}

// The last index the child reported, or -1 when it reported none.
int32_t LastReported(int readFd, int32_t last) {
    int32_t index = 0;
    while (read(readFd, &index, sizeof index) == sizeof index) last = index;
    return last;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(FilePreferencesCrashTest, EveryReportedWriteSurvivesSigkill) {
    testing::TempDirectory directory;
    const std::string path = (directory.path() / "preferences.sqlite3").string();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill comes after a random number of reported writes (none: while the store is being
    // created or opened) and a random short delay, so it lands anywhere in a write, whatever the
    // machine's speed.
    std::uniform_int_distribution<int> reportsBeforeKill(0, 40);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int roundsWithWrites = 0;
    int roundsThatWaitedForWrites = 0;
    struct Reported {
        int round;
        int32_t last;
    };
    std::vector<Reported> reported;

    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(path, round, pipeFds[1]);
        }
        close(pipeFds[1]);
        const int awaited = reportsBeforeKill(random);
        if (awaited > 0) ++roundsThatWaitedForWrites;
        const int32_t seen = AwaitReports(pipeFds[0], awaited);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself in round " << round;
        reported.push_back({round, LastReported(pipeFds[0], seen)});
        close(pipeFds[0]);
        if (reported.back().last >= 0) ++roundsWithWrites;
        // Every other round the next child starts on the log the killed one left behind.
        if (round % 2 == 0 && round + 1 < kRounds) continue;

        ScopedLogCapture capture;
        auto store = OpenFilePreferences(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
        for (const Reported& each : reported) {
            for (int32_t index = 0; index <= each.last; ++index)
                ASSERT_EQ(store->GetInt(RoundKey(each.round, index), -1), index) << "round " << each.round;
        }
        if (const int32_t last = reported.back().last; last >= 0) {
            // The write after the last report may have landed before the kill, never one later.
            const int32_t latest = store->GetInt("latest", -1);
            EXPECT_TRUE(latest == last || latest == last + 1) << "latest " << latest << ", reported " << last;
        }
        reported.clear();
        store.reset();
        ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
        // A child killed while it built the fresh store leaves no build behind once a store opens.
        EXPECT_TRUE(testing::EntriesStartingWith(directory.path(), "preferences.sqlite3.new-").empty())
            << "round " << round;
    }
    EXPECT_GE(roundsWithWrites, roundsThatWaitedForWrites);
}

}  // namespace
}  // namespace ardeno
