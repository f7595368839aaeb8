// The preferences store the desktop and the web front-end install: a SQLite file, or this run's
// values in memory (with one error line, and marked unkept so the run says so on screen) when the
// file cannot be opened.
#pragma once

#include <string>

namespace ardeno {

void InstallFilePreferences(const std::string& path);

}  // namespace ardeno
