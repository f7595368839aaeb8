// Frames from files: a still image, a video file or a folder of images (sorted by name). Used by
// the ardeno-scan command line, the camera tracker's file input and the tests. Unreadable input is
// reported as a one-line message naming the file, never thrown.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera_image.h"

namespace ardeno {

// A still image as BGR; empty with `error` set when it cannot be read.
OwnedImage LoadImageFile(const std::filesystem::path& file, std::string* error);
// Writes PNG or JPEG by extension; false when it cannot.
bool SaveImageFile(const std::filesystem::path& file, const ImageView& image);

class FrameSource {
public:
    enum class Kind { Image, Video, Folder };

    // Opens a source; nullptr with `error` set when it is not a readable image, video or folder.
    static std::unique_ptr<FrameSource> Open(const std::filesystem::path& path, std::string* error);
    virtual ~FrameSource() = default;

    virtual Kind SourceKind() const = 0;
    // The next frame (BGR), or nothing at the end. An unreadable frame of a folder sets `error`.
    virtual std::optional<OwnedImage> Next(std::string* error) = 0;
    // Frames per second of a video (30 for folders and images, or when the file does not say).
    virtual double FramesPerSecond() const = 0;
};

// Writes a video (MJPG in AVI) frame by frame; for the demo video tool and the benchmarks.
class VideoWriter {
public:
    // jpegQuality 1..100 for every frame.
    static std::unique_ptr<VideoWriter> Create(const std::filesystem::path& file, int width, int height,
                                               double fps, int jpegQuality, std::string* error);
    virtual ~VideoWriter() = default;
    virtual void Write(const ImageView& frame) = 0;
};

}  // namespace ardeno
