// Catches the standard error output of SDL's device calls and logs it as one information line.
#include "platform/backends/sdl/library_chatter.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/log.h"

namespace ardeno::sdl {

namespace {

// Sends standard error to a temporary file while a given call runs, then restores it and logs how
// many lines were caught, with the first one quoted. The call runs exactly once, also when the
// redirection cannot be set up.
std::string ReadAll(std::FILE* file) {
    std::string text;
    // The redirected descriptor shares this file's offset, which the writes left at the end.
    std::rewind(file);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

void LogOutput(std::string_view what, const std::string& text) {
    size_t lines = 0;
    std::string first;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are not counted: "a", an empty line and "b" make two lines, with "a" as the
        // first.
        if (end > start) {
            if (lines == 0) first = text.substr(start, end - start);
            ++lines;
        }
        start = end + 1;
    }
    if (lines == 0) return;
    Log::Info("system libraries printed " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
              " on opening " + std::string(what) + ": " + first);
}

}  // namespace

void QuietenLibraryOutput(std::string_view what, const std::function<void()>& call) {
    // Text buffered earlier goes to the real output first, not into the file.
    std::fflush(stderr);
    std::FILE* sink = std::tmpfile();
    const int saved = sink ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(sink), STDERR_FILENO) < 0) {
        // Nowhere to send it: the libraries print as they would.
        if (saved >= 0) close(saved);
        if (sink) std::fclose(sink);
        call();
        return;
    }
    call();
    // Flushed before the descriptor is restored, so that the call's own buffered text still lands
    // in the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    const std::string text = ReadAll(sink);
    std::fclose(sink);
    LogOutput(what, text);
}

}  // namespace ardeno::sdl
