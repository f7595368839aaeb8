// The page recogniser of the browser's camera tracker, run in a Web Worker so that detection never
// holds up the page's drawing: the pages trained natively (fetched with the site) are loaded once,
// then every camera picture the page posts is tracked as on the desktop (detection, tracking
// between detections, found/lost hysteresis, smoothing) and answered with the picture's light and
// one line per event and page. The worker's message handling is recogniser_worker.js (prepended
// to this program), which copies each video frame's planes into this program's memory.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/camera_planes.h"
#include "platform/page_recogniser.h"

namespace {

// The camera model the poses are computed with, as the desktop's camera tracker uses.
constexpr double kHorizontalFov = 60.0;

std::unique_ptr<ardeno::PageRecogniser> gRecogniser;
std::string gText;
std::vector<uint8_t> gGrey;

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

// Tracks one camera picture taken at timeSeconds, its planes at data + offsetN with rows of strideN
// bytes (layout: 0 for planar 4:2:0, 1 for NV12, 2 for RGBA). The answer, one line each: "light R G
// B" with the picture's light factors, "lost NAME" for a page lost in this picture, then "page
// NAME" with the pose's nine rotation and three translation numbers for every page held found.
EMSCRIPTEN_KEEPALIVE const char* ardeno_recogniser_track(const uint8_t* data, int layout, int width,
                                                         int height, int offset0, int stride0, int offset1,
                                                         int stride1, int offset2, int stride2, int fullRange,
                                                         int bt709, double timeSeconds) {
    gText.clear();
    if (!gRecogniser || width <= 0 || height <= 0 || layout < 0 || layout > 2) return gText.c_str();
    ardeno::CameraPlanes planes;
    planes.layout = static_cast<ardeno::PlaneLayout>(layout);
    planes.width = width;
    planes.height = height;
    planes.plane[0] = data + offset0, planes.plane[1] = data + offset1, planes.plane[2] = data + offset2;
    planes.stride[0] = stride0, planes.stride[1] = stride1, planes.stride[2] = stride2;
    planes.fullRange = fullRange != 0;
    planes.bt709 = bt709 != 0;
    const ardeno::TrackedFrame frame =
        gRecogniser->Track(ardeno::RecognisedPicture(planes, gGrey), timeSeconds);
    const ardeno::Vector3 light = ardeno::PlanesLight(planes);
    std::ostringstream out;
    out.precision(9);
    out << "light " << light.x << ' ' << light.y << ' ' << light.z << '\n';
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
