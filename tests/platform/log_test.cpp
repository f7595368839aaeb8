// The log's hold: a worker's lines wait, whole and in their order, until they are replayed after
// the lines the main thread wrote meanwhile.
#include <gtest/gtest.h>

#include <thread>

#include "platform/log.h"

namespace ardeno {
namespace {

TEST(LogHold, WorkerLinesFollowTheMainThreadsInTheirOrder) {
    Log::SetEchoToStderr(false);
    ScopedLogCapture capture;
    LogHold hold;
    std::thread worker([&] {
        hold.Begin();
        Log::Info("checked one");
        Log::Error("checked two\nwith a break");
        hold.End();
        Log::Info("after the hold");
    });
    worker.join();
    Log::Info("window open");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "after the hold");
    hold.Replay();
    hold.Replay();  // replayed once only
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[1].text, "window open");
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[2].text, "checked one");
    EXPECT_EQ(capture.Lines()[3].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[3].text, "checked two with a break");
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ardeno
