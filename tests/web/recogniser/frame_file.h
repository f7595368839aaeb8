// Decoded frames in one file, so that a build without image and video codecs (the web build) sees
// exactly the pixels the native build decoded: a text header line
// "ardeno-frames WIDTH HEIGHT COUNT FPS KIND" (KIND "still" or "video"), then COUNT frames of
// WIDTH x HEIGHT BGR bytes. Written by decode_frames, read by recogniser_replay.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/camera_image.h"

namespace ardeno::replay {

struct FrameFile {
    int width = 0, height = 0;
    double fps = 0;
    bool still = true;
    std::vector<OwnedImage> frames;
};

inline bool WriteFrameFile(const std::string& path, const FrameFile& f) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fprintf(out, "ardeno-frames %d %d %zu %.6f %s\n", f.width, f.height, f.frames.size(),
                           f.fps, f.still ? "still" : "video") > 0;
    for (const OwnedImage& frame : f.frames)
        ok = ok && std::fwrite(frame.pixels.data(), 1, frame.pixels.size(), out) == frame.pixels.size();
    return std::fclose(out) == 0 && ok;
}

// Empty frames (and `error` set) when the file is missing, damaged or cut short.
inline FrameFile ReadFrameFile(const std::string& path, std::string* error) {
    FrameFile f;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        *error = path + ": cannot open the frame file";
        return f;
    }
    int count = 0;
    char kind[8] = {};
    if (std::fscanf(in, "ardeno-frames %d %d %d %lf %7s", &f.width, &f.height, &count, &f.fps, kind) != 5 ||
        std::fgetc(in) != '\n' || f.width <= 0 || f.height <= 0 || f.width > 8192 || f.height > 8192 ||
        count <= 0 || count > 100000) {
        *error = path + ": not a frame file";
        std::fclose(in);
        return f;
    }
    f.still = std::string(kind) == "still";
    for (int i = 0; i < count; ++i) {
        OwnedImage image{f.width, f.height, PixelFormat::Bgr8,
                         std::vector<uint8_t>(size_t(f.width) * f.height * 3)};
        if (std::fread(image.pixels.data(), 1, image.pixels.size(), in) != image.pixels.size()) {
            *error = path + ": the frame file ends inside frame " + std::to_string(i);
            f.frames.clear();
            break;
        }
        f.frames.push_back(std::move(image));
    }
    std::fclose(in);
    return f;
}

}  // namespace ardeno::replay
