// ardeno-scan: runs the page recogniser over images, videos and folders of frames and prints, per
// frame, the pages found with their corners and the time spent (text or one JSON object a line).
// Tracking runs across the frames of one video or folder; single images are independent. With
// --write-trained it writes the trained pages into one file (what the web build recognises with).
// Exit status 0; 2 for a bad command line, an unreadable source or page folder or an unwritable file.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_source.h"
#include "platform/page_recogniser.h"

namespace {

namespace fs = std::filesystem;
using namespace ardeno;

constexpr const char* kUsage =
    "usage: ardeno-scan [--pages DIR] [--json] [--write-trained FILE] SOURCE...\n"
    "  SOURCE   an image, a video, or a folder of images (frames, sorted by name)\n"
    "  --pages  folder of catalogue pages (*.png); default: the content folder's pages/\n"
    "  --json   one JSON object per frame: source, frame, ms, found[{model, corners}]\n"
    "  --write-trained  write the trained pages to FILE (then SOURCE is optional)\n";

// Returns 2 so that main can end with `return Usage(...)`. With an empty problem just the usage
// text is printed.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "ardeno-scan: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Looks relative to the executable rather than the working directory, so the default does not
// depend on where the tool is started. The path compiled in as ARDENO_SOURCE_DIR is the fallback,
// returned without a check that it exists.
fs::path DefaultPagesDir() {
    std::error_code ec;
    // The error_code overload reports a missing /proc link through ec instead of throwing, which
    // leads to the fallback below.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The first candidate with a pages folder wins, so the order matters. For
        // /opt/a/bin/ardeno-scan the first one tried is
        // /opt/a/bin/../share/ardeno-catalogue/content, and weakly_canonical folds the result to
        // /opt/a/share/ardeno-catalogue/content/pages.
        for (const fs::path& candidate : {exe.parent_path() / ".." / "share" / "ardeno-catalogue" / "content",
                                          exe.parent_path() / "content", exe.parent_path() / ".." / "content",
                                          exe.parent_path() / ".." / ".." / "content"})
            if (fs::is_directory(candidate / "pages", ec))
                return fs::weakly_canonical(candidate / "pages", ec);
    }
    return fs::path(ARDENO_SOURCE_DIR) / "content" / "pages";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The char must be unsigned: as a signed char, the bytes of non-ASCII UTF-8 text would be
    // negative, pass the `< 0x20` test and be escaped wrongly. As it is, they are copied through
    // unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Builds the complete line first and prints it with one puts, which adds the newline.
void PrintFrame(const std::string& source, int frame, double ms, const std::vector<PageSighting>& pages,
                bool json) {
    std::string line;
    // Holds just the numeric pieces; names and paths have no length limit and are appended to the
    // string directly.
    char number[64];
    if (json) {
        std::snprintf(number, sizeof number, ",\"frame\":%d,\"ms\":%.2f,\"found\":[", frame, ms);
        line = "{\"source\":" + JsonString(source) + number;
        for (size_t i = 0; i < pages.size(); ++i) {
            // The comma goes before every entry but the first, so an empty list gives "found":[]
            // and two pages give [{...},{...}].
            line += (i ? ",{\"model\":" : "{\"model\":") + JsonString(pages[i].name) + ",\"corners\":[";
            for (size_t c = 0; c < 4; ++c) {
                std::snprintf(number, sizeof number, "%s[%.1f,%.1f]", c ? "," : "", pages[i].corners[c].x,
                              pages[i].corners[c].y);
                line += number;
            }
            line += "]}";
        }
        line += "]}";
    } else {
        std::snprintf(number, sizeof number, " frame %d:", frame);
        line = source + number;
        if (pages.empty()) line += " none";
        for (const PageSighting& p : pages) {
            line += " " + p.name;
            for (size_t c = 0; c < 4; ++c) {
                std::snprintf(number, sizeof number, " (%.1f,%.1f)", p.corners[c].x, p.corners[c].y);
                line += number;
            }
        }
        std::snprintf(number, sizeof number, " [%.2f ms]", ms);
        line += number;
    }
    std::puts(line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    fs::path pagesDir;
    fs::path trainedFile;
    bool json = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--pages") {
            if (i + 1 >= argc) return Usage("--pages needs a folder");
            pagesDir = argv[++i];
        } else if (arg == "--write-trained") {
            if (i + 1 >= argc) return Usage("--write-trained needs a file");
            trainedFile = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // Ends at once, so arguments after --help are not looked at.
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            sources.push_back(arg);
        }
    }
    if (sources.empty() && trainedFile.empty()) return Usage("no source given");

    // Every source is opened before the pages are loaded, so one that fails to open ends the run
    // before any frame is printed. Entries stay parallel to `sources`, which the frame loop relies
    // on.
    std::vector<std::unique_ptr<FrameSource>> opened;
    for (const std::string& s : sources) {
        std::string error;
        opened.push_back(FrameSource::Open(s, &error));
        if (!opened.back()) {
            std::fprintf(stderr, "ardeno-scan: %s\n", error.c_str());
            return 2;
        }
    }
    if (pagesDir.empty()) pagesDir = DefaultPagesDir();
    PageRecogniserLoad load = PageRecogniser::FromFolder(pagesDir);
    // Printed before the failure check, so the skipped pages are named even when the load as a
    // whole fails.
    for (const std::string& page : load.skipped)
        std::fprintf(stderr, "ardeno-scan: catalogue page skipped: %s\n", page.c_str());
    if (!load) {
        std::fprintf(stderr, "ardeno-scan: %s\n", load.error.c_str());
        return 2;
    }
    if (!load.warning.empty()) std::fprintf(stderr, "ardeno-scan: %s\n", load.warning.c_str());
    // Refers into `load`, which must therefore outlive the frame loop.
    PageRecogniser& recogniser = *load.recogniser;
    // Done before any frame is processed; without sources the loop below does nothing and the
    // status stays 0.
    if (!trainedFile.empty() && !recogniser.WriteTrainedPages(trainedFile)) {
        std::fprintf(stderr, "ardeno-scan: %s: cannot write the trained pages\n",
                     trainedFile.string().c_str());
        return 2;
    }

    int status = 0;
    for (size_t s = 0; s < sources.size(); ++s) {
        FrameSource& source = *opened[s];
        const bool sequence = source.SourceKind() != FrameSource::Kind::Image;
        // Keeps tracking state of the previous source out of this one.
        recogniser.Reset();
        const double fps = source.FramesPerSecond();
        // The `continue` for an unreadable frame still advances the number, so later frames keep
        // their place and time: if frame 3 fails, the next line says frame 4.
        for (int frame = 0;; ++frame) {
            std::string error;
            std::optional<OwnedImage> image = source.Next(&error);
            // No value means the source has ended, while an empty image is a single frame that
            // could not be read: it is reported and sets status 2, but the run goes on.
            if (!image) break;
            if (image->Empty()) {
                std::fprintf(stderr, "ardeno-scan: %s\n", error.c_str());
                status = 2;
                continue;
            }
            // The clock starts after the frame is fetched and stops before printing, so ms covers
            // recognition alone.
            const auto start = std::chrono::steady_clock::now();
            // Track gets the frame's time in seconds, computed from its number: frame 50 at 25
            // frames per second is 2.0. The division is in floating point because fps is a double.
            std::vector<PageSighting> pages = sequence ? recogniser.Track(image->View(), frame / fps).pages
                                                       : recogniser.Detect(image->View());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            PrintFrame(sources[s], frame, ms, pages, json);
        }
    }
    std::fflush(stdout);
    return status;
}
