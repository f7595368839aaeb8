// Script parsing and the checks of the built-in commands.
#include "platform/automation_script.h"

#include <cmath>

#include "platform/automation_selector.h"
#include "platform/reflection.h"

namespace ardeno {

// Scans left to right and builds one word per pass. A blank or comment line gives an empty list,
// which is a success and differs from the nullopt of an unterminated quote.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Carriage returns count as white space, so scripts with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word: in a#b the '#' is part of the word, and inside
        // quotes it is kept too.
        if (c == '#') break;
        std::string word;
        // Quotes group only at the start of a word. The closing quote ends the word, so "ab"cd
        // gives the two words ab and cd.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // Other backslashes stay as they are: "a\n" in a script keeps the backslash and
                // the n.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                word += q;
            }
            if (!closed) {
                if (error) *error = "unterminated quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// Small enough for a 32-bit long, which Execute reads the counts into.
constexpr int64_t kMaxFrames = 1'000'000'000;
constexpr float kMaxSeconds = 1'000'000.0f;

// A finite number (coordinates, deltas, quaternion parts).
bool IsNumber(const std::string& s) {
    // Infinities and NaN are refused, so they cannot get into touch positions through a script.
    float f;
    return ParseFloatText(s, &f) && std::isfinite(f);
}

// A whole number of frames or objects, 0 to kMaxFrames.
bool IsCount(const std::string& s) {
    int64_t n;
    return ParseIntText(s, &n) && n >= 0 && n <= kMaxFrames;
}

bool IsDuration(const std::string& s) {
    // NaN fails both comparisons and infinity fails the upper one, so no separate finite test is
    // needed.
    float f;
    return ParseFloatText(s, &f) && f >= 0.0f && f <= kMaxSeconds;
}

// Checks the written form only. Whether the type or object exists is known when the command runs,
// since scenes change during a script.
std::optional<std::string> CheckSelector(const std::string& command, const std::string& selector,
                                         bool headOnly = false) {
    if (auto problem = SelectorFormError(selector, headOnly)) return command + ": " + *problem;
    return std::nullopt;
}

// The forms of `expect`; the selector, where the line names one, is checked for its form.
std::optional<std::string> CheckExpect(const std::vector<std::string>& w) {
    const size_t n = w.size();
    // The branches below read w[1], so a second word must exist first.
    if (n < 2) return "usage: expect ...";
    if (w[1] == "scene") {
        if (n != 3) return "usage: expect scene NAME";
    } else if (w[1] == "pref") {
        if (n != 4) return "usage: expect pref KEY VALUE | expect pref KEY absent";
    } else if (w[1] == "trace" || w[1] == "no-trace") {
        if (n != 3) return "usage: expect " + w[1] + " TEXT";
    } else if (w[1] == "count") {
        if (n != 4 || !IsCount(w[3])) return "usage: expect count SELECTOR N";
        // Counting works on whole behaviours, so a selector that goes on to a field or an index is
        // turned down.
        return CheckSelector("expect count", w[2], true);
    } else if (n == 3) {
        // Any three-word form that is not a keyword above must end in one of these states; Expect
        // relies on that and treats words other than the first two as button states.
        static const char* kStates[] = {"active", "inactive", "interactable", "not-interactable"};
        bool known = false;
        for (const char* s : kStates) known = known || w[2] == s;
        if (!known) return "usage: expect SELECTOR active|inactive|interactable|not-interactable";
        return CheckSelector("expect", w[1]);
    } else if (n == 4 && (w[2] == "=" || w[2] == "!=")) {
        return CheckSelector("expect", w[1]);
    } else {
        return "usage: expect SELECTOR = VALUE | expect SELECTOR != VALUE";
    }
    return std::nullopt;
}

// Guards Execute, which indexes the words and converts numbers without checks of its own. A change
// to a command's arguments has to be made in both places.
std::optional<std::string> CheckBuiltin(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    const size_t n = w.size();
    // Tests the range of words for numbers and fails, without reading past the end, if the line is
    // too short.
    auto numbers = [&](size_t from, size_t count) -> bool {
        for (size_t i = from; i < from + count; ++i)
            if (i >= n || !IsNumber(w[i])) return false;
        return true;
    };
    if (c == "frames") {
        if (n != 2 || !IsCount(w[1])) return "usage: frames N (0 to 1000000000)";
    } else if (c == "seconds") {
        if (n != 2 || !IsDuration(w[1])) return "usage: seconds S (0 to 1000000)";
    } else if (c == "tap") {
        if (n != 2) return "usage: tap SELECTOR";
        return CheckSelector(c, w[1]);
    } else if (c == "press" || c == "move") {
        if (n != 3 || !numbers(1, 2)) return "usage: " + c + " X Y";
    } else if (c == "release") {
        if (n != 1) return "usage: release";
    } else if (c == "touches") {
        // Two fingers make 9 words, and 8 % 4 is 0. The bare word passes as well and feeds an
        // empty list, which lifts the touches.
        if ((n - 1) % 4 != 0 || !numbers(1, n - 1)) return "usage: touches X Y DX DY [X Y DX DY ...]";
    } else if (c == "drag") {
        // Execute divides the drag by N, so 0 is refused here.
        if (n != 6 || !numbers(1, 4) || !IsCount(w[5]) || w[5] == "0")
            return "usage: drag X Y DX DY N (N from 1 to 1000000000)";
    } else if (c == "key") {
        if (n != 2 || w[1] != "escape") return "usage: key escape";
    } else if (c == "gyro") {
        if (!((n == 2 && w[1] == "none") || (n == 5 && numbers(1, 4))))
            return "usage: gyro none | gyro X Y Z W";
    } else if (c == "set") {
        if (n != 3) return "usage: set SELECTOR VALUE";
        return CheckSelector(c, w[1]);
    } else if (c == "expect") {
        return CheckExpect(w);
    } else if (c == "dump") {
        if (n != 2) return "usage: dump SELECTOR";
        return CheckSelector(c, w[1]);
    } else if (c == "quit") {
        if (n != 1) return "usage: quit";
    } else {
        return "unknown command \"" + c + "\"";
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first bad line and returns no commands at all, so a script is either accepted whole
// or not run.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text,
                                                      const std::map<std::string, CommandValidator>& extra,
                                                      ScriptError* error) {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        // The last line may lack a newline: find then gives npos, and min cuts it to the end of
        // the text.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        ++lineNumber;
        pos = end + 1;
        std::string message;
        auto words = SplitScriptLine(line, &message);
        if (!words) {
            if (error) *error = {lineNumber, message};
            return std::nullopt;
        }
        // Lines without words are skipped but still counted, so reported numbers match the script,
        // and Run can rely on words[0].
        if (!words->empty()) {
            // A registered command takes precedence over a built-in of the same name.
            auto it = extra.find((*words)[0]);
            const std::optional<std::string> problem =
                it != extra.end() ? it->second(*words) : CheckBuiltin(*words);
            if (problem) {
                if (error) *error = {lineNumber, *problem};
                return std::nullopt;
            }
            commands.push_back({lineNumber, std::move(*words)});
        }
        if (end == text.size()) break;
    }
    return commands;
}

}  // namespace ardeno
