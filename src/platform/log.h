// The platform log: single-line information and error messages.
// Everything that reports a runtime fault or a diagnostic writes one line here; tests and the
// automation trace capture the lines through sinks. Never throws; never writes multi-line text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ardeno {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    // Sinks receive every line in the order written; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to standard error (on by default; tests and quiet runs turn it off).
    static void SetEchoToStderr(bool echo);
    // Whether information lines are among those echoed (on by default); errors always are. The
    // app turns it off unless asked to be verbose, so its terminal shows only what needs a look.
    static void SetEchoInfo(bool echo);
};

// Collects the lines written while it lives; for tests.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;

private:
    int sinkId_;
    std::vector<Line> lines_;
};

// Holds the lines one thread logs while another thread writes its own (start-up's content check
// beside the window's opening), so that the sinks and standard error see each thread's lines whole
// and in a fixed order: Replay writes them, in the order they were logged, on the calling thread.
class LogHold {
public:
    // On the thread whose lines are to be held, up to End on the same thread.
    void Begin();
    void End();
    void Replay();

private:
    std::vector<ScopedLogCapture::Line> lines_;
};

}  // namespace ardeno
