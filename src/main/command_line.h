// The command line of ardeno-catalogue: options, their checks and the usage text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ardeno {

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> trace;   // a file, or "-" for standard output
    std::optional<std::string> prefs;   // a file, or ":memory:"
    std::optional<std::string> content;
    bool fullUnlock = false;
    float step = 1.0f / 60.0f;
    int width = 1280, height = 720;
    std::optional<std::string> camera;
    bool verbose = false;  // information lines on standard error too
    bool version = false;
    bool help = false;
};

// Parses argv; on a bad command line returns nothing with a one-line reason in *error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace ardeno
