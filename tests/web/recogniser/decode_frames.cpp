// decode_frames: decodes still images and videos with the native build's codecs into frame files
// (frame_file.h), one per source, named by the source's stem, for the web build's replay.
// Usage: decode_frames OUTDIR [--max-frames N] SOURCE...; exit 2 when a source or file fails.
#include <cstdio>
#include <filesystem>
#include <string>

#include "frame_file.h"
#include "platform/frame_source.h"

using namespace ardeno;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: decode_frames OUTDIR [--max-frames N] SOURCE...\n", stderr);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    int maxFrames = 1 << 30;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--max-frames" && i + 1 < argc) {
            maxFrames = std::stoi(argv[++i]);
            continue;
        }
        std::string error;
        std::unique_ptr<FrameSource> source = FrameSource::Open(arg, &error);
        if (!source) {
            std::fprintf(stderr, "decode_frames: %s\n", error.c_str());
            return 2;
        }
        replay::FrameFile file;
        file.still = source->SourceKind() == FrameSource::Kind::Image;
        file.fps = source->FramesPerSecond();
        while (static_cast<int>(file.frames.size()) < maxFrames) {
            std::optional<OwnedImage> image = source->Next(&error);
            if (!image) break;
            if (image->Empty() ||
                (!file.frames.empty() && (image->width != file.width || image->height != file.height))) {
                std::fprintf(stderr, "decode_frames: %s: unusable frame %zu\n", arg.c_str(),
                             file.frames.size());
                return 2;
            }
            file.width = image->width;
            file.height = image->height;
            file.frames.push_back(std::move(*image));
        }
        const std::string out = (outDir / std::filesystem::path(arg).stem()).string() + ".frames";
        if (file.frames.empty() || !replay::WriteFrameFile(out, file)) {
            std::fprintf(stderr, "decode_frames: %s: cannot write %s\n", arg.c_str(), out.c_str());
            return 2;
        }
    }
    return 0;
}
