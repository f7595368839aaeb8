// ardeno-demovideo: renders a catalogue page lying on a wooden desk seen by a moving camera (an
// approach, a hold, a tilt and a pan, held as a person at the desk holds it), 640x480 at 20 frames
// per second, as an MJPG AVI (JPEG quality 45: the textured pages make large frames, so the four
// seconds stay near 5 MB). Deterministic.
// Usage: ardeno-demovideo [--page Model] [--out FILE]; default Kesta into content/video/demo.avi.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/frame_source.h"
#include "platform/page_views.h"

using namespace ardeno;

namespace {

constexpr double kFramesPerSecond = 20.0;

double Ease(double t) {
    return t * t * (3 - 2 * t);
}

// The camera path of a person at a desk holding the camera over the page from its lower edge (tilt
// axis about 180 degrees: the page's top is the far edge, so the car stands up in the picture):
// seconds 0-1 approach while tilting in, 1-2 hold, 2-3 tilt further to 55 degrees and back, 3-4
// pan with a small turn around the page.
PageViewSpec CameraAt(int frame) {
    PageViewSpec s;
    s.seed = 2024;
    s.background = ViewBackground::Desk;
    s.noiseSigma = 2.0;
    const double t = frame / kFramesPerSecond;
    constexpr double kPi = 3.14159265358979;
    s.tiltDegrees = 38;
    s.tiltAxisDegrees = 188;
    s.rollDegrees = -4;
    s.heightShare = 0.8;
    if (t < 1) {
        s.heightShare = 0.35 + 0.45 * Ease(t);
        s.tiltDegrees = 15 + 23 * Ease(t);
    } else if (t >= 2 && t < 3) {
        s.tiltDegrees = 38 + 17 * std::sin((t - 2) * kPi);
    } else if (t >= 3) {
        s.shiftX = 0.2 * std::sin((t - 3) * 2 * kPi);
        s.tiltAxisDegrees = 188 - 22 * std::sin((t - 3) * kPi);
        s.rollDegrees = -4 + 8 * std::sin((t - 3) * kPi);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string page = "Kesta";
    std::filesystem::path out = std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "video" / "demo.avi";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--page" && i + 1 < argc)
            page = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::fprintf(stderr, "usage: ardeno-demovideo [--page Model] [--out FILE]\n");
            return 2;
        }
    }
    std::string error;
    const OwnedImage image = LoadImageFile(
        std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "pages" / (page + ".png"), &error);
    if (image.Empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::filesystem::create_directories(out.parent_path());
    auto writer = VideoWriter::Create(out, 640, 480, kFramesPerSecond, 45, &error);
    if (!writer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int frames = static_cast<int>(4 * kFramesPerSecond);
    for (int f = 0; f < frames; ++f) writer->Write(RenderPageView(image, CameraAt(f)).image.View());
    writer.reset();
    std::printf("wrote %d frames of %s to %s\n", frames, page.c_str(), out.c_str());
    return 0;
}
