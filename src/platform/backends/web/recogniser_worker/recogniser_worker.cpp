// The page recogniser of the browser's camera tracker, run in a Web Worker so that detection never
// holds up the page's drawing: the pages trained natively (fetched with the site) are loaded once,
// then every camera picture the page posts is tracked as on the desktop (detection, tracking
// between detections, found/lost hysteresis, smoothing) and answered with one line per event and
// page. The worker's message handling is recogniser_worker.js (prepended to this program).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "platform/page_recogniser.h"

namespace {

// The camera model the poses are computed with, as the desktop's camera tracker uses.
constexpr double kHorizontalFov = 60.0;

std::unique_ptr<ardeno::PageRecogniser> gRecogniser;
std::string gText;

}  // namespace

extern "C" {

// Loads the trained pages from a file of the worker's file system; nullptr on success, else the
// reason in one line.
EMSCRIPTEN_KEEPALIVE const char* ardeno_recogniser_load(const char* path) {
    ardeno::PageRecogniserOptions options;
    options.horizontalFovDegrees = kHorizontalFov;
    ardeno::PageRecogniserLoad load = ardeno::PageRecogniser::FromTrainedPages(path, options);
    if (!load) {
        gText = load.error;
        return gText.c_str();
    }
    gRecogniser = std::move(load.recogniser);
    return nullptr;
}

// Tracks one RGBA picture taken at timeSeconds. The answer, one line each: "lost NAME" for a page
// lost in this picture, then "page NAME" with the pose's nine rotation and three translation
// numbers for every page held found.
EMSCRIPTEN_KEEPALIVE const char* ardeno_recogniser_track(const uint8_t* rgba, int width, int height,
                                                         double timeSeconds) {
    gText.clear();
    if (!gRecogniser || width <= 0 || height <= 0) return gText.c_str();
    const ardeno::ImageView picture{width, height, width * 4, ardeno::PixelFormat::Rgba8, rgba};
    const ardeno::TrackedFrame frame = gRecogniser->Track(picture, timeSeconds);
    std::ostringstream out;
    out.precision(9);
    for (const ardeno::PageEvent& event : frame.events)
        if (event.kind == ardeno::PageEventKind::Lost) out << "lost " << event.name << '\n';
    for (const ardeno::PageSighting& page : frame.pages) {
        out << "page " << page.name;
        for (double r : page.pose.rotation) out << ' ' << r;
        for (double t : page.pose.translationMm) out << ' ' << t;
        out << '\n';
    }
    gText = out.str();
    return gText.c_str();
}

// A new sequence starts (the camera stopped): every page is forgotten.
EMSCRIPTEN_KEEPALIVE void ardeno_recogniser_reset() {
    if (gRecogniser) gRecogniser->Reset();
}
}
