// Scripts of the automation: one command a line, '#' starts a comment, words split at white
// space with "double quotes" grouping (\" and \\ escape inside quotes). Parsing checks every
// line before anything runs, so a bad line fails the run with status 2 and no frame.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardeno {

struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;  // words[0] is the command
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Checks a command's words (arity, numbers); returns an error message or nothing.
using CommandValidator = std::function<std::optional<std::string>(const std::vector<std::string>& words)>;

// Splits one line into words; nothing (with *error) for an unterminated quote.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string* error);

// Parses a whole script; extra commands (registered by modules: "ar", "screenshot") are checked
// by their own validators.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text,
                                                      const std::map<std::string, CommandValidator>& extra,
                                                      ScriptError* error);

}  // namespace ardeno
