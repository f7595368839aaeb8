// The screenshot command, its folders and PNG files.
#include "main/screenshots.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/automation_driver.h"

namespace ardeno {

namespace {

// Keeps one process-wide capture source and the command that uses it. The command looks the source
// up each time it runs, so it can be registered before a script is parsed and the source installed
// or cleared later. A picture goes from the capture callback through PNG encoding to a file, and
// the first stage to fail supplies the error text.
struct Source {
    FrameCapture capture;
    std::filesystem::path base;
    bool printPaths = false;
};

Source& CurrentSource() {
    static Source source;
    return source;
}

}  // namespace

void SetScreenshotSource(FrameCapture capture, std::filesystem::path relativeBase, bool printPaths) {
    CurrentSource() = {std::move(capture), std::move(relativeBase), printPaths};
}

void RegisterScreenshotCommand() {
    AutomationDriver::RegisterCommand(
        "screenshot",
        [](const std::vector<std::string>& w) -> std::optional<std::string> {
            // The command word itself is w[0], so a valid command has exactly two words.
            if (w.size() != 2 || w[1].empty()) return "usage: screenshot PATH";
            return std::nullopt;
        },
        [](const std::vector<std::string>& w, AutomationDriver::Context&) -> std::optional<std::string> {
            const Source& source = CurrentSource();
            // Calling an empty std::function would throw, and the source is empty before a front
            // end installs one and after it clears it.
            if (!source.capture) return "screenshot: this run has no renderer";
            std::filesystem::path path(w[1]);
            // With base "shots/tour", "a.png" becomes "shots/tour/a.png". Absolute paths stay as
            // they are, and with an empty base a relative path resolves against the working
            // directory.
            if (path.is_relative() && !source.base.empty()) path = source.base / path;
            ImageData image;
            std::string error;
            if (!source.capture(&image, &error)) return "screenshot " + w[1] + ": " + error;
            if (!WriteScreenshot(image, path, &error)) return "screenshot " + w[1] + ": " + error;
            if (source.printPaths) std::printf("screenshot: %s\n", path.string().c_str());
            return std::nullopt;
        });
}

std::filesystem::path DefaultScreenshotFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "ardeno-catalogue" / "screenshots";
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The number separates pictures taken in the same second: if "-1.png" exists, "-2.png" is
    // tried. The name is not reserved, so asking twice before writing gives the same path.
    for (int n = 1;; ++n) {
        std::filesystem::path candidate =
            folder / ("ardeno-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

bool WriteScreenshot(const ImageData& image, const std::filesystem::path& path, std::string* error) {
    std::vector<uint8_t> png;
    if (!EncodePng(image, &png)) {
        *error = "the frame cannot be encoded";
        return false;
    }
    std::error_code ec;
    // The result is not tested here; if the folder is missing, opening the file fails and the
    // check after close reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the one test below covers failures to open, write and
    // flush.
    out.close();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace ardeno
