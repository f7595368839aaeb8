// The automation driver's commands and the trace recorder.
#include "platform/automation_driver.h"

#include <cmath>

#include "platform/application.h"
#include "platform/automation_selector.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/reflection.h"
#include "platform/scene_loader.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/trace.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace ardeno {

// ---------------------------------------------------------------------------------------------
// Trace

TraceRecorder::TraceRecorder(Runtime& runtime, std::FILE* out) : runtime_(runtime), out_(out) {
    // The sink captures this, so the recorder must stay at its address while installed, which the
    // deleted copy operations in the header help to ensure.
    Trace::SetSink([this](std::string_view event) { Record(event); });
    // Log lines and preference changes reach the record by way of Trace::Emit, so scripts can
    // match them with `expect trace` like other events, for example "log error " followed by the
    // text.
    logSink_ = Log::AddSink([](LogLevel level, std::string_view text) {
        Trace::Emit(std::string(level == LogLevel::Info ? "log info " : "log error ") + std::string(text));
    });
    Preferences::SetChangeObserver(
        [](std::string_view change) { Trace::Emit("pref " + std::string(change)); });
}

// Unhooks the three callbacks before the members go, because the trace sink still points at this
// object. The stream is flushed but not closed: it belongs to the caller.
TraceRecorder::~TraceRecorder() {
    Trace::SetSink(nullptr);
    Log::RemoveSink(logSink_);
    Preferences::SetChangeObserver(nullptr);
    if (out_) std::fflush(out_);
}

// Keeps a copy of the event, since the view may not outlive the call. The frame number goes to the
// stream only, so `expect trace` matches the bare event text.
void TraceRecorder::Record(std::string_view event) {
    events_.emplace_back(event);
    if (out_) {
        // A string_view need not end in a null character, hence the explicit length.
        std::fprintf(out_, "f=%ld %.*s\n", runtime_.FrameNumber(), static_cast<int>(event.size()),
                     event.data());
        // Flushing after each event keeps the lines written so far if the process dies in the
        // middle of a run.
        std::fflush(out_);
    }
}

// Searches forward from the mark by substring. With the events "a", "b", "a" and the mark at 0,
// expecting "b" moves the mark to 2. Expecting "b" again then fails and leaves the mark at 2, so
// the last "a" can still be matched.
bool TraceRecorder::ExpectNext(std::string_view text) {
    for (size_t i = mark_; i < events_.size(); ++i)
        if (events_[i].find(text) != std::string::npos) {
            mark_ = i + 1;
            return true;
        }
    return false;
}

// Looks just at what has been recorded so far and leaves the mark alone, so the same events stay
// open to a later ExpectNext.
bool TraceRecorder::NoneAfterMark(std::string_view text) const {
    for (size_t i = mark_; i < events_.size(); ++i)
        if (events_[i].find(text) != std::string::npos) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Registry of module commands

namespace {
struct ExtraCommand {
    CommandValidator validator;
    AutomationDriver::Runner runner;
};
// A local static is built on first use. Modules register from static initialisers, as the monkey
// command does, and these may run before the globals of this file are set up.
std::map<std::string, ExtraCommand>& Extras() {
    static std::map<std::string, ExtraCommand> extras;
    return extras;
}
// Holds the validators a second time, because ParseScript takes a map of validators without the
// runners.
std::map<std::string, CommandValidator>& ExtraValidatorMap() {
    static std::map<std::string, CommandValidator> validators;
    return validators;
}

// Drops the parse result: the numbers of built-in commands were already checked by the script
// parser.
float ToFloat(const std::string& s) {
    float f = 0;
    ParseFloatText(s, &f);
    return f;
}

// Compares as text first, then as numbers, so "1" equals "1.0" when both parse. The numeric test
// is exact, with no tolerance, and a and b are read only after both parses succeed.
bool SameValue(const std::string& actual, const std::string& expected) {
    if (actual == expected) return true;
    float a, b;
    return ParseFloatText(actual, &a) && ParseFloatText(expected, &b) && a == b;
}
}  // namespace

// Registering a name again replaces the earlier entry. It must happen before ParseScript runs, or
// the parser reports the name as an unknown command.
void AutomationDriver::RegisterCommand(const std::string& name, CommandValidator validator, Runner runner) {
    // The validator is copied here and moved on the next line; swapping the two would store an
    // empty function in Extras.
    Extras()[name] = {validator, std::move(runner)};
    ExtraValidatorMap()[name] = std::move(validator);
}

const std::map<std::string, CommandValidator>& AutomationDriver::ExtraValidators() {
    return ExtraValidatorMap();
}

namespace {
std::map<std::string, std::vector<std::string>>& Choices() {
    static std::map<std::string, std::vector<std::string>> choices;
    return choices;
}
}  // namespace

void AutomationDriver::SetCommandChoices(const std::string& name, std::vector<std::string> choices) {
    Choices()[name] = std::move(choices);
}

// Returns a copy, empty for a name without choices, so a caller tests for empty before picking
// one.
std::vector<std::string> AutomationDriver::CommandChoices(const std::string& name) {
    auto it = Choices().find(name);
    return it == Choices().end() ? std::vector<std::string>{} : it->second;
}

// Reaches module commands only; built-in names such as "tap" give the "no command" message. An
// empty word list throws from at().
std::optional<std::string> AutomationDriver::RunCommand(const std::vector<std::string>& words,
                                                        Context& context) {
    auto it = Extras().find(words.at(0));
    if (it == Extras().end()) return "no command \"" + words[0] + "\"";
    // These words were put together at run time and did not pass through ParseScript, so they are
    // validated here before the runner indexes them.
    if (auto problem = it->second.validator(words)) return *problem;
    return it->second.runner(words, context);
}

// ---------------------------------------------------------------------------------------------
// Driver

AutomationDriver::AutomationDriver(Runtime& runtime, float step, TraceRecorder& trace)
    : runtime_(runtime), step_(step), trace_(trace) {}

// Each frame is given the same step, whatever time it really took.
void AutomationDriver::RunFrame() {
    runtime_.RunFrame(step_);
}

int AutomationDriver::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        // When the app quits by itself the run ends with status 0, and the remaining commands,
        // checks included, are not run.
        if (runtime_.QuitRequested()) return 0;
        bool isExpect = false;
        // Execute sets isExpect before it evaluates a check, so the message can tell a check that
        // did not hold from a command that could not run.
        if (auto failure = Execute(command, &isExpect)) {
            std::fprintf(stderr, "%s failed at line %d: %s\n", isExpect ? "expect" : "command", command.line,
                         failure->c_str());
            return 1;
        }
        if (command.words[0] == "quit") return 0;
    }
    return 0;
}

void AutomationDriver::FeedTouches(std::vector<Touch> touches) {
    // Remembers the first touch for the delta of a later `move`. An empty list leaves the position
    // as it was, so a lift does not reset it. This must come before the vector is moved from.
    if (!touches.empty()) lastPointer_ = {touches.front().position.x, touches.front().position.y};
    InputFeed::SetTouches(std::move(touches));
}

// Finds a screen point for the object, through its canvas rectangle or else its collider, then
// plays a press and a lift over two frames. It does not check that anything reacted to the tap.
std::optional<std::string> AutomationDriver::Tap(const std::string& selector) {
    // Following the final reference lets a script tap through a field that points at an object.
    SelectorResult r = ResolveSelector(selector, true);
    if (r.kind != SelectorResult::Kind::Object)
        return "tap " + selector + ": " + (r.problem.empty() ? "not an object" : r.problem);
    SceneObject& object = *r.object;
    if (!object.ActiveInHierarchy()) return "tap " + selector + ": not active";
    Vector2 point;
    bool found = false;
    if (auto* rt = object.GetBehaviour<RectTransform>()) {
        if (Canvas* canvas = rt->RootCanvas()) {
            point = canvas->CanvasToScreen(rt->CanvasRect().Center());
            found = true;
        }
    }
    // Objects without a rectangle under a canvas are tapped at the centre of their box collider,
    // as the main camera sees it.
    if (!found) {
        auto* collider = object.GetBehaviour<BoxCollider>();
        Camera* camera = Camera::Main();
        if (!collider || !camera) return "tap " + selector + ": has no screen rectangle or collider";
        const Vector3 s =
            camera->WorldToScreenPoint(collider->GetTransform().TransformPoint(collider->center));
        // A point at or behind the camera plane can still project to plausible x and y values, so
        // depth is tested first.
        if (s.z <= 0) return "tap " + selector + ": behind the camera";
        point = {s.x, s.y};
    }
    if (point.x < 0 || point.y < 0 || point.x > Screen::Width() || point.y > Screen::Height())
        return "tap " + selector + ": not on screen";
    // The press and the lift need a frame each: without the first RunFrame the empty list would
    // replace the touch before a frame had seen it.
    FeedTouches({Touch{0, point, {}, TouchPhase::Began}});
    RunFrame();
    FeedTouches({});
    RunFrame();
    return std::nullopt;
}

// Indexes the words without size checks, relying on the checks ParseScript made for the same
// command.
std::optional<std::string> AutomationDriver::Execute(const ScriptCommand& command, bool* isExpect) {
    const std::vector<std::string>& w = command.words;
    const std::string& c = w[0];
    // Modules are looked up first, in the same order as in ParseScript, so a command is run by the
    // side that validated it.
    if (auto it = Extras().find(c); it != Extras().end()) {
        Context context{[this] { RunFrame(); }};
        return it->second.runner(w, context);
    }
    if (c == "frames") {
        const long n = std::stol(w[1]);
        for (long i = 0; i < n && !runtime_.QuitRequested(); ++i) RunFrame();
    } else if (c == "seconds") {
        // The target is in scaled time. With a step of 0.25, `seconds 2` normally takes 8 frames,
        // and the limit below comes to 8 * 100 + 100 = 900 frames.
        const double target = Time::Now() + ToFloat(w[1]);
        // A paused clock never reaches the target: stop after the real time it would have taken.
        const long limit = static_cast<long>(std::ceil(ToFloat(w[1]) / std::max(step_, 1e-6f))) * 100 + 100;
        // The small slack keeps a rounding error in the summed clock from costing one more frame.
        for (long i = 0; Time::Now() < target - 1e-9 && !runtime_.QuitRequested(); ++i) {
            if (i >= limit) return "seconds " + w[1] + ": scaled time does not advance";
            RunFrame();
        }
    } else if (c == "tap") {
        return Tap(w[1]);
    } else if (c == "press") {
        // The touch is not lifted here; `release` does that by feeding an empty list.
        FeedTouches({Touch{0, {ToFloat(w[1]), ToFloat(w[2])}, {}, TouchPhase::Began}});
        RunFrame();
    } else if (c == "move") {
        const Vector2 to{ToFloat(w[1]), ToFloat(w[2])};
        // The delta is taken from lastPointer_ before FeedTouches overwrites it. After a press at
        // 100 200, `move 130 190` gives a delta of (30, -10).
        FeedTouches({Touch{0, to, {to.x - lastPointer_.x, to.y - lastPointer_.y}, TouchPhase::Moved}});
        RunFrame();
    } else if (c == "release") {
        FeedTouches({});
        RunFrame();
    } else if (c == "touches") {
        std::vector<Touch> touches;
        // Reads groups of four and numbers the fingers from 0. Eight numbers make nine words, so i
        // takes the values 1 and 5, giving fingers 0 and 1.
        for (size_t i = 1; i + 3 < w.size(); i += 4)
            touches.push_back({static_cast<int>(touches.size()),
                               {ToFloat(w[i]), ToFloat(w[i + 1])},
                               {ToFloat(w[i + 2]), ToFloat(w[i + 3])},
                               TouchPhase::Moved});
        // Runs no frame, unlike `press` and `move`: a later command has to advance the app for the
        // touches to be seen.
        FeedTouches(std::move(touches));
    } else if (c == "drag") {
        const Vector2 start{ToFloat(w[1]), ToFloat(w[2])};
        const Vector2 delta{ToFloat(w[3]), ToFloat(w[4])};
        const long n = std::stol(w[5]);
        FeedTouches({Touch{0, start, {}, TouchPhase::Began}});
        RunFrame();
        // Each position is worked out from the start, so rounding does not build up. `drag 100 100
        // 50 0 5` moves by 10 a frame, from 110 to 150, and takes 7 frames with the press and the
        // lift.
        for (long i = 1; i <= n; ++i) {
            const Vector2 at = start + delta * (static_cast<float>(i) / n);
            FeedTouches({Touch{0, at, delta / static_cast<float>(n), TouchPhase::Moved}});
            RunFrame();
        }
        FeedTouches({});
        RunFrame();
    } else if (c == "key") {
        InputFeed::PressEscape();
        RunFrame();
    } else if (c == "gyro") {
        // Sets the sensor state without running a frame.
        if (w[1] == "none")
            InputFeed::SetGyro(false, Quaternion::Identity());
        else
            InputFeed::SetGyro(true, {ToFloat(w[1]), ToFloat(w[2]), ToFloat(w[3]), ToFloat(w[4])});
    } else if (c == "set") {
        // The final reference is not followed, so setting a reference field changes the field
        // itself and not the object it points at.
        SelectorResult r = ResolveSelector(w[1], false);
        if (r.kind != SelectorResult::Kind::Value)
            return "set " + w[1] + ": " + (r.problem.empty() ? "not a field" : r.problem);
        if (!r.SetFromText(w[2])) return "set " + w[1] + ": cannot read \"" + w[2] + "\" as its value";
    } else if (c == "expect") {
        *isExpect = true;
        return Expect(w);
    } else if (c == "dump") {
        SelectorResult r = ResolveSelector(w[1], true);
        // A bare path such as "/Player" names an object without choosing a behaviour, and a dump
        // needs the behaviour's type to list fields.
        if (r.kind != SelectorResult::Kind::Object || !r.behaviour)
            return "dump " + w[1] + ": not a behaviour";
        const TypeInfo& type = r.behaviour->GetType();
        void* fields = type.fromBehaviour(r.behaviour);
        // The fields go in as ordinary events, so `expect trace` can match them after a dump.
        for (const FieldInfo& f : type.fields)
            trace_.Record(type.name + "." + f.name + " = " + ValueToText(*f.type, f.address(fields)));
    } else if (c == "quit") {
        Application::Quit();
    }
    return std::nullopt;
}

// Returns nothing when the check holds, else the check's own words, mostly with the value found.
// The keyword branches come before the selector forms, in the order CheckExpect uses.
std::optional<std::string> AutomationDriver::Expect(const std::vector<std::string>& w) {
    const std::string what = [&] {
        std::string s;
        for (size_t i = 1; i < w.size(); ++i) s += (i > 1 ? " " : "") + w[i];
        return s;
    }();
    if (w[1] == "scene") {
        const std::string& active = SceneLoader::ActiveScene().name;
        if (active != w[2]) return what + " (the active scene is " + active + ")";
    } else if (w[1] == "pref") {
        const auto value = Preferences::Current().ValueAsText(w[2]);
        // "absent" is a reserved word here, so a preference holding that very text cannot be
        // checked by value.
        if (w[3] == "absent") {
            if (value) return what + " (it holds " + *value + ")";
        } else if (!value) {
            return what + " (the key is absent)";
        } else if (!SameValue(*value, w[3])) {
            return what + " (it holds " + *value + ")";
        }
    } else if (w[1] == "trace") {
        // A match moves the trace mark, so the order of `expect trace` lines in a script matters.
        if (!trace_.ExpectNext(w[2])) return what;
    } else if (w[1] == "no-trace") {
        if (!trace_.NoneAfterMark(w[2])) return what;
    } else if (w[1] == "count") {
        std::string problem;
        const auto matches = MatchBehaviours(w[2], &problem);
        // An unknown type fails the check even when the expected count is 0, so a misspelt name
        // does not pass as "none found".
        if (!problem.empty()) return what + " (" + problem + ")";
        if (std::to_string(matches.size()) != w[3])
            return what + " (found " + std::to_string(matches.size()) + ")";
    } else if (w.size() == 3) {
        SelectorResult r = ResolveSelector(w[1], true);
        const std::string& state = w[2];
        if (state == "active" || state == "inactive") {
            // A selector that finds nothing counts as inactive: `expect X inactive` holds for an
            // object that is gone as well as for one switched off.
            const bool active = r.kind == SelectorResult::Kind::Object && r.object->ActiveInHierarchy();
            if (active != (state == "active"))
                return what + (r.problem.empty() ? "" : " (" + r.problem + ")");
        } else {
            Button* button =
                r.kind == SelectorResult::Kind::Object ? r.object->GetBehaviour<Button>() : nullptr;
            // Here an object that is not found fails both "interactable" and "not-interactable".
            if (!button) return what + " (no button" + (r.problem.empty() ? "" : ": " + r.problem) + ")";
            // Reads the button's own flag; whether its object is active is a separate check.
            if (button->interactable != (state == "interactable")) return what;
        }
    } else {
        SelectorResult r = ResolveSelector(w[1], true);
        std::string actual;
        if (r.kind == SelectorResult::Kind::Value) {
            actual = r.ValueText();
        } else if (r.kind == SelectorResult::Kind::Object) {
            // An object reads as its label's text if it has a Text behaviour, else as its path.
            if (auto* label = r.object->GetBehaviour<Text>())
                actual = label->text;
            else
                actual = r.object->Path();
        } else {
            actual = "none";
            // An unresolved selector reads as "none" and can be compared with that word only.
            // `expect X != 5` therefore fails when X does not resolve, while `expect X = none`
            // holds.
            if (w[3] != "none") return what + " (" + r.problem + ")";
        }
        // "!=" holds for any other reading, so it shows that something moved without pinning where to.
        if (SameValue(actual, w[3]) != (w[2] == "=")) return what + " (reads " + actual + ")";
    }
    return std::nullopt;
}

}  // namespace ardeno
