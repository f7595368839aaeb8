// The automation driver: runs a parsed script against the runtime — frames, pointer, touches,
// keys, gyroscope, field writes, checks — and records the event trace. Modules add commands of
// their own ("ar", "screenshot") with AutomationDriver::RegisterCommand before a script is parsed.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation_script.h"
#include "platform/runtime.h"

namespace ardeno {

// The run's events, "f=FRAME EVENT", kept for `expect trace` and written to an optional stream.
class TraceRecorder {
public:
    TraceRecorder(Runtime& runtime, std::FILE* out);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    void Record(std::string_view event);
    // The first event after the last matched one that contains text; moves the mark on a match.
    bool ExpectNext(std::string_view text);
    // Whether no event after the last matched one contains text.
    bool NoneAfterMark(std::string_view text) const;

private:
    Runtime& runtime_;
    std::FILE* out_;
    std::vector<std::string> events_;  // without the frame prefix
    size_t mark_ = 0;
    int logSink_ = 0;
};

class AutomationDriver {
public:
    // A module's command: it runs with access to the frame loop and returns a failure message
    // (the run then ends with status 1) or nothing.
    struct Context {
        std::function<void()> runFrame;
    };
    using Runner =
        std::function<std::optional<std::string>(const std::vector<std::string>& words, Context& context)>;
    static void RegisterCommand(const std::string& name, CommandValidator validator, Runner runner);
    static const std::map<std::string, CommandValidator>& ExtraValidators();
    // The values a module's command takes as its last word (the AR targets' names for "ar"),
    // for commands that drive others; a module sets them with SetCommandChoices.
    static void SetCommandChoices(const std::string& name, std::vector<std::string> choices);
    static std::vector<std::string> CommandChoices(const std::string& name);
    // Runs a module's command from another command; a failure message, or nothing.
    static std::optional<std::string> RunCommand(const std::vector<std::string>& words, Context& context);

    AutomationDriver(Runtime& runtime, float step, TraceRecorder& trace);

    // Runs the commands in order; returns the exit status (0 all ran and held, 1 a check or
    // command failed, after a message on standard error).
    int Run(const std::vector<ScriptCommand>& commands);
    void RunFrame();

private:
    std::optional<std::string> Execute(const ScriptCommand& command, bool* isExpect);
    std::optional<std::string> Expect(const std::vector<std::string>& w);
    std::optional<std::string> Tap(const std::string& selector);
    void FeedTouches(std::vector<struct Touch> touches);

    Runtime& runtime_;
    float step_;
    TraceRecorder& trace_;
    struct Vector2Pos {
        float x = 0, y = 0;
    } lastPointer_;
};

}  // namespace ardeno
