// Chooses the AR tracker for the run: the camera tracker on the --camera source (a camera number,
// a video file or a folder of images); without one, camera 0 in a window (in the browser, its
// camera), else the scripted tracker with a one-line hint on how to give a source.
#pragma once

#include <filesystem>
#include <string>

#include "main/command_line.h"

namespace ardeno {

// False with a one-line *error when the --camera source cannot be opened.
// headless: the run has no window (asked for, or no display).
bool InstallArTracker(const Options& options, bool headless, const std::filesystem::path& contentRoot,
                      std::string* error);

}  // namespace ardeno
