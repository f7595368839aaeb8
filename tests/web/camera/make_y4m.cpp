// make_y4m: turns a video or a still image, decoded by the native build's codecs, into a YUV4MPEG2
// file (4:2:0, BT.601 studio range), the form a browser's fake camera plays, looping. A still is
// held for as many frames as asked, so that the browser shows one unchanging picture.
// Usage: make_y4m SOURCE OUT.y4m [--frames N]; exit 2 when the source or the file fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame_source.h"

using namespace ardeno;

namespace {

uint8_t Clamp(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// One BGR frame as Y, then U and V at half size in each direction (the mean of each 2x2 block).
std::vector<uint8_t> ToI420(const OwnedImage& frame, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3 / 2);
    const int bpp = BytesPerPixel(frame.format);
    auto bgr = [&](int x, int y, double* b, double* g, double* r) {
        const uint8_t* p = frame.pixels.data() + (static_cast<size_t>(y) * frame.width + x) * bpp;
        *b = p[0];
        *g = bpp == 1 ? p[0] : p[1];
        *r = bpp == 1 ? p[0] : p[2];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double b, g, r;
            bgr(x, y, &b, &g, &r);
            out[static_cast<size_t>(y) * width + x] = Clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        }
    uint8_t* u = out.data() + static_cast<size_t>(width) * height;
    uint8_t* v = u + static_cast<size_t>(width / 2) * (height / 2);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            double sb = 0, sg = 0, sr = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    double b, g, r;
                    bgr(2 * x + dx, 2 * y + dy, &b, &g, &r);
                    sb += b / 4, sg += g / 4, sr += r / 4;
                }
            u[y * (width / 2) + x] = Clamp(128 - 0.148 * sr - 0.291 * sg + 0.439 * sb);
            v[y * (width / 2) + x] = Clamp(128 + 0.439 * sr - 0.368 * sg - 0.071 * sb);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--frames")) {
        std::fputs("usage: make_y4m SOURCE OUT.y4m [--frames N]\n", stderr);
        return 2;
    }
    const int stillFrames = argc == 5 ? std::max(1, std::atoi(argv[4])) : 0;
    std::string error;
    std::unique_ptr<FrameSource> source = FrameSource::Open(argv[1], &error);
    if (!source) {
        std::fprintf(stderr, "make_y4m: %s\n", error.c_str());
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "make_y4m: cannot write %s\n", argv[2]);
        return 2;
    }
    const int fps = std::max(1, static_cast<int>(std::lround(source->FramesPerSecond())));
    int width = 0, height = 0, written = 0;
    std::vector<uint8_t> still;
    while (std::optional<OwnedImage> frame = source->Next(&error)) {
        if (written == 0) {
            width = frame->width & ~1;
            height = frame->height & ~1;
            out << "YUV4MPEG2 W" << width << " H" << height << " F" << fps << ":1 Ip A1:1 C420jpeg\n";
        }
        if (frame->width < width || frame->height < height) {
            std::fprintf(stderr, "make_y4m: %s changes its frame size\n", argv[1]);
            return 2;
        }
        const std::vector<uint8_t> planes = ToI420(*frame, width, height);
        const int copies = stillFrames > 0 ? stillFrames : 1;
        for (int i = 0; i < copies; ++i, ++written) {
            out << "FRAME\n";
            out.write(reinterpret_cast<const char*>(planes.data()),
                      static_cast<std::streamsize>(planes.size()));
        }
        if (stillFrames > 0) break;
    }
    if (!error.empty() || written == 0) {
        std::fprintf(stderr, "make_y4m: %s\n", error.empty() ? "the source has no frame" : error.c_str());
        return 2;
    }
    if (!out.flush()) {
        std::fprintf(stderr, "make_y4m: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
