// recogniser_replay: runs the page recogniser, loaded from a trained-pages file, over frame files
// (stills one by one with detection, videos as a sequence with tracking; with --detect every frame
// on its own with detection) and prints one line per
// page found or event: "SOURCE FRAME page NAME x0 y0 x1 y1 x2 y2 x3 y3", "SOURCE FRAME found|lost
// NAME". Built natively and for WebAssembly from this one source, so that both builds' results can
// be set side by side: with --compare it reads the other build's lines and exits 1 unless every
// frame holds the same pages and events with corners within the tolerance. The time per frame goes
// to the standard error.
// Usage: recogniser_replay TRAINED FRAMEFILE... [--detect] [--compare RESULTS] [--tolerance PX]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame_file.h"
#include "platform/page_recogniser.h"

using namespace ardeno;

namespace {

// What one frame of one source gave: "page NAME" or "found NAME"/"lost NAME" keys, with the
// page's corners (none for events).
using FrameResults = std::map<std::string, std::vector<double>>;
using Results = std::map<std::pair<std::string, int>, FrameResults>;

void Record(Results& results, const std::string& source, int frame, const std::string& key,
            std::vector<double> corners = {}) {
    std::string line = source + " " + std::to_string(frame) + " " + key;
    char number[32];
    for (double v : corners) {
        std::snprintf(number, sizeof number, " %.3f", v);
        line += number;
    }
    std::puts(line.c_str());
    results[{source, frame}][key] = std::move(corners);
}

std::vector<double> CornersOf(const PageSighting& s) {
    std::vector<double> out;
    for (const Point2& c : s.corners) {
        out.push_back(c.x);
        out.push_back(c.y);
    }
    return out;
}

Results ReadResults(const std::string& path, std::string* error) {
    Results results;
    std::ifstream in(path);
    if (!in) *error = path + ": cannot read the results";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string source, kind, name;
        int frame = 0;
        if (!(words >> source >> frame >> kind >> name)) {
            *error = path + ": not a results line: " + line;
            break;
        }
        std::vector<double> corners;
        for (double v; words >> v;) corners.push_back(v);
        results[{source, frame}][kind + " " + name] = corners;
    }
    return results;
}

// Every difference between the two runs' results, one line each; the largest corner difference.
std::vector<std::string> Differences(const Results& ours, const Results& theirs, double tolerance,
                                     double& largest) {
    std::vector<std::string> faults;
    largest = 0;
    Results all = ours;
    all.insert(theirs.begin(), theirs.end());
    for (const auto& [where, ignored] : all) {
        const std::string at = where.first + " frame " + std::to_string(where.second);
        const auto a = ours.find(where), b = theirs.find(where);
        const FrameResults none;
        const FrameResults& mine = a == ours.end() ? none : a->second;
        const FrameResults& other = b == theirs.end() ? none : b->second;
        for (const auto& [key, corners] : mine) {
            const auto match = other.find(key);
            if (match == other.end()) {
                faults.push_back(at + ": " + key + " only in this build");
                continue;
            }
            for (size_t i = 0; i < corners.size() && i < match->second.size(); ++i) {
                const double d = std::abs(corners[i] - match->second[i]);
                largest = std::max(largest, d);
                if (d > tolerance) {
                    char text[96];
                    std::snprintf(text, sizeof text, ": %s corner %zu differs by %.3f px", key.c_str(), i / 2,
                                  d);
                    faults.push_back(at + text);
                    break;
                }
            }
        }
        for (const auto& [key, corners] : other)
            if (!mine.count(key)) faults.push_back(at + ": " + key + " only in the other build");
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> frameFiles;
    std::string trained, compare;
    double tolerance = 0.5;
    bool detectOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--detect")
            detectOnly = true;
        else if (arg == "--compare" && i + 1 < argc)
            compare = argv[++i];
        else if (arg == "--tolerance" && i + 1 < argc)
            tolerance = std::stod(argv[++i]);
        else if (trained.empty())
            trained = arg;
        else
            frameFiles.push_back(arg);
    }
    if (trained.empty() || frameFiles.empty()) {
        std::fputs(
            "usage: recogniser_replay TRAINED FRAMEFILE... [--detect] [--compare RESULTS] [--tolerance PX]\n",
            stderr);
        return 2;
    }
    PageRecogniserLoad load = PageRecogniser::FromTrainedPages(trained);
    if (!load) {
        std::fprintf(stderr, "recogniser_replay: %s\n", load.error.c_str());
        return 2;
    }
    PageRecogniser& recogniser = *load.recogniser;

    Results results;
    for (const std::string& path : frameFiles) {
        std::string error;
        const replay::FrameFile file = replay::ReadFrameFile(path, &error);
        if (file.frames.empty()) {
            std::fprintf(stderr, "recogniser_replay: %s\n", error.c_str());
            return 2;
        }
        const std::string source = std::filesystem::path(path).stem().string();
        const bool detect = file.still || detectOnly;
        recogniser.Reset();
        std::vector<double> ms;
        for (size_t f = 0; f < file.frames.size(); ++f) {
            const int frame = static_cast<int>(f);
            const auto start = std::chrono::steady_clock::now();
            std::vector<PageSighting> pages;
            std::vector<PageEvent> events;
            if (detect) {
                pages = recogniser.Detect(file.frames[f].View());
            } else {
                TrackedFrame tracked =
                    recogniser.Track(file.frames[f].View(), frame / std::max(1.0, file.fps));
                pages = std::move(tracked.pages);
                events = std::move(tracked.events);
            }
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            for (const PageSighting& s : pages)
                Record(results, source, frame, "page " + s.name, CornersOf(s));
            for (const PageEvent& e : events)
                Record(results, source, frame,
                       (e.kind == PageEventKind::Found ? "found " : "lost ") + e.name);
        }
        double total = 0;
        for (double m : ms) total += m;
        std::sort(ms.begin(), ms.end());
        std::fprintf(stderr, "timing: %s %zu frames (%s), mean %.2f ms, median %.2f ms per frame\n",
                     source.c_str(), ms.size(), detect ? "detection" : "tracking", total / ms.size(),
                     ms[ms.size() / 2]);
    }
    std::fflush(stdout);
    if (compare.empty()) return 0;

    std::string error;
    const Results theirs = ReadResults(compare, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "recogniser_replay: %s\n", error.c_str());
        return 2;
    }
    double largest = 0;
    const std::vector<std::string> faults = Differences(results, theirs, tolerance, largest);
    for (const std::string& fault : faults) std::fprintf(stderr, "differs: %s\n", fault.c_str());
    std::fprintf(stderr, "compared with %s: %zu differences, largest corner difference %.4f px\n",
                 compare.c_str(), faults.size(), largest);
    return faults.empty() ? 0 : 1;
}
