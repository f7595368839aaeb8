// The two ways the executable shows the app: in a desktop window (real time, or driven by a
// script with the fixed step) and headless (a script or the built-in tour, screenshots rendered
// offscreen). main.cpp picks one; these functions wire the backends to the runtime.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "main/offscreen_start.h"
#include "main/screenshots.h"
#include "platform/automation_driver.h"
#include "platform/runtime.h"

namespace ardeno {

namespace sdl {
class DesktopWindow;
}

// The window, or nothing (with the reason in *error) when there is no display to open it on.
// The renderer is made once `fontsLoaded` says the font faces are loaded.
std::unique_ptr<sdl::DesktopWindow> OpenDesktopWindow(const Options& options,
                                                      const std::function<bool()>& fontsLoaded,
                                                      std::string* error);
void CloseDesktopWindow(std::unique_ptr<sdl::DesktopWindow> window);

// Runs the app in the window until it quits; with commands, the script drives the frames instead
// and the window shows each one. Returns the exit status.
int RunInWindow(Runtime& runtime, sdl::DesktopWindow& window, TraceRecorder& trace, const Options& options,
                const std::vector<ScriptCommand>* commands);

// Whether a script takes screenshots (a headless run then starts its offscreen renderer early).
bool TakesScreenshots(const std::vector<ScriptCommand>& commands);

// Runs the commands headless; screenshots render offscreen with the renderer of `offscreen`. With
// tourFolder set, relative screenshot paths land there and each written path is printed.
int RunHeadless(Runtime& runtime, TraceRecorder& trace, const Options& options,
                const std::vector<ScriptCommand>& commands, const std::filesystem::path& tourFolder,
                OffscreenStart& offscreen);

}  // namespace ardeno
