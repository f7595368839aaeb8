// Screenshots: the "screenshot PATH" automation command (registered before a script is parsed),
// the folder that F12 and the built-in tour write to, and PNG writing. What renders the picture
// (the window's renderer or an offscreen one) is installed later with SetScreenshotSource.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/image_data.h"

namespace ardeno {

// Renders the current frame; false with a one-line reason in *error.
using FrameCapture = std::function<bool(ImageData* out, std::string* error)>;

// Registers the command; relative paths of a script resolve against relativeBase, and with
// printPaths each written file's path goes to standard output.
void RegisterScreenshotCommand();
void SetScreenshotSource(FrameCapture capture, std::filesystem::path relativeBase, bool printPaths);

// $XDG_DATA_HOME/ardeno-catalogue/screenshots (~/.local/share/... when unset).
std::filesystem::path DefaultScreenshotFolder();
// A fresh file name in the folder, from the local time: "ardeno-20250101-120000-1.png".
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);
// Encodes and writes the PNG, creating the folders on the way.
bool WriteScreenshot(const ImageData& image, const std::filesystem::path& path, std::string* error);

}  // namespace ardeno
