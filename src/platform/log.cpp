// The platform log: fans each line out to the registered sinks and, optionally, standard error.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace ardeno {

namespace {

// Takes each message as a single line, echoes it to standard error while that is switched on, then
// passes it to the sinks in the order they were added. Both entry points go through Write, which
// reads one state shared by the whole process. ScopedLogCapture is an ordinary sink on that same
// path, registered for exactly as long as the object lives.
struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
    bool echoInfo = true;
};

// The state is built on first use, so code that runs during static initialisation can already log
// or add a sink.
LogState& State() {
    static LogState state;
    return state;
}

// A line never spans several lines: embedded line breaks become spaces.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

// The lines of this thread go here instead while a LogHold is begun on it.
thread_local std::vector<ScopedLogCapture::Line>* tHeld = nullptr;

void Write(LogLevel level, std::string_view text) {
    const std::string line = OneLine(text);
    if (tHeld) {
        tHeld->push_back({level, line});
        return;
    }
    LogState& state = State();
    if (state.echo && (level == LogLevel::Error || state.echoInfo)) {
        std::fprintf(stderr, "%s: %s\n", level == LogLevel::Info ? "info" : "error", line.c_str());
    }
    // Copy: a sink may add or remove sinks while it runs.
    const std::vector<SinkEntry> sinks = state.sinks;
    for (const SinkEntry& entry : sinks) entry.sink(level, line);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// Ids count up from 1 and are not handed out again after removal, so a stale id cannot remove a
// later sink.
int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

void Log::SetEchoInfo(bool echo) {
    State().echoInfo = echo;
}

// The sink holds a pointer to this object, which is why the class cannot be copied and the
// destructor must unregister it.
ScopedLogCapture::ScopedLogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sinkId_);
}

void LogHold::Begin() {
    tHeld = &lines_;
}

void LogHold::End() {
    tHeld = nullptr;
}

void LogHold::Replay() {
    std::vector<ScopedLogCapture::Line> lines;
    lines.swap(lines_);
    for (const ScopedLogCapture::Line& line : lines) Write(line.level, line.text);
}

// Matches a substring within a single line of the given level; an empty text matches any line of
// that level.
bool ScopedLogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

}  // namespace ardeno
