// File frame sources (image, video, folder of images) and the video writer, on OpenCV's codecs.
// Images and videos that declare a size beyond image_limits.h are refused before decoding.
#include "platform/frame_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "platform/backends/recogniser/image_convert.h"
#include "platform/backends/recogniser/image_header.h"
#include "platform/image_limits.h"

namespace ardeno {

using namespace recogniser;

namespace {

// Judges by the extension alone, ignoring case, so "A.PNG" counts as an image. The content is
// first looked at when the file is loaded. The unsigned char parameter matters because tolower is
// undefined for negative values.
bool IsImageFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".ppm" ||
           ext == ".pgm" || ext == ".tif" || ext == ".tiff" || ext == ".webp";
}

// The file's bytes are read once: their header is checked first (an oversized or unknown image is
// refused before OpenCV allocates for it), then the same bytes are decoded.
cv::Mat ReadImage(const std::filesystem::path& file, std::string* error) {
    // The error pointer must not be null here, unlike in the public functions; LoadImageFile
    // passes a local string.
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not set the stream's state, so the fail bit seen here comes from a
    // file that could not be opened.
    if (!in.eof() && in.fail()) {
        *error = file.string() + ": cannot be read";
        return {};
    }
    if (auto refusal = DecodeRefusal(bytes)) {
        *error = file.string() + ": " + *refusal;
        return {};
    }
    cv::Mat image;
    try {
        // IMREAD_COLOR yields three channels in BGR order, also for grey files and files with
        // alpha.
        image = cv::imdecode(bytes, cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
        // A decoder that throws is treated like one that returns nothing: the image is left empty
        // and gets the same message below.
        image.release();
    }
    if (image.empty()) *error = file.string() + ": not a readable image";
    return image;
}

// Yields its one image, decoded before construction, and then ends.
class ImageSource : public FrameSource {
public:
    explicit ImageSource(OwnedImage image) : image_(std::move(image)) {}
    Kind SourceKind() const override { return Kind::Image; }
    std::optional<OwnedImage> Next(std::string*) override {
        if (done_) return std::nullopt;
        // Set before the image is moved out, so a second call reports the end and does not hand
        // out the emptied member.
        done_ = true;
        return std::move(image_);
    }
    // A still image has no rate of its own; 30 is a nominal value, the same one videos fall back
    // to.
    double FramesPerSecond() const override { return 30.0; }

private:
    OwnedImage image_;
    bool done_ = false;
};

// Holds paths, not pixels: each file is decoded when its turn comes, so one image is loaded at a
// time however large the folder is.
class FolderSource : public FrameSource {
public:
    explicit FolderSource(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}
    Kind SourceKind() const override { return Kind::Folder; }
    std::optional<OwnedImage> Next(std::string* error) override {
        if (next_ >= files_.size()) return std::nullopt;
        // The index moves on before loading, so a file that fails is not tried again and the next
        // call goes to the one after it.
        const std::filesystem::path& file = files_[next_++];
        // A file that cannot be loaded yields an empty image with the error set, not nullopt.
        // Callers must tell the two apart: nullopt ends the folder, an empty image is one bad file
        // among others.
        OwnedImage image = LoadImageFile(file, error);
        return image;
    }
    double FramesPerSecond() const override { return 30.0; }

private:
    std::vector<std::filesystem::path> files_;
    size_t next_ = 0;
};

class VideoSource : public FrameSource {
public:
    VideoSource(cv::VideoCapture capture, std::filesystem::path file)
        : capture_(std::move(capture)), file_(std::move(file)) {}
    Kind SourceKind() const override { return Kind::Video; }
    // A frame larger than the stream declared ends the video with an error: it is not passed on.
    std::optional<OwnedImage> Next(std::string* error) override {
        cv::Mat frame;
        // The end of the video and a frame that cannot be read look the same here: both end the
        // source without setting an error.
        if (!capture_.read(frame) || frame.empty()) return std::nullopt;
        if (auto refusal = DeclaredSizeRefusal(frame.cols, frame.rows)) {
            // Drops the first word of the refusal so that the rest fits this sentence. If it has
            // no space, find returns npos, adding 1 wraps to 0, and the whole text is kept.
            if (error) *error = file_.string() + ": a frame is " + refusal->substr(refusal->find(' ') + 1);
            return std::nullopt;
        }
        return ToOwned(frame);
    }
    double FramesPerSecond() const override {
        const double fps = capture_.get(cv::CAP_PROP_FPS);
        // A rate outside 1 to 1000, both ends excluded, is replaced by 30: 25 stays 25, while 0
        // becomes 30. NaN fails both comparisons and so becomes 30 too.
        return fps > 1 && fps < 1000 ? fps : 30.0;
    }

private:
    mutable cv::VideoCapture capture_;
    std::filesystem::path file_;
};

class MjpgWriter : public VideoWriter {
public:
    explicit MjpgWriter(cv::VideoWriter writer) : writer_(std::move(writer)) {}
    void Write(const ImageView& frame) override {
        cv::Mat m = Wrap(frame);
        // Three channels are written as they are and so must be BGR already; one is taken as grey
        // and any other count as RGBA. The conversion changes the channel count, so OpenCV gives m
        // a new buffer and does not write over the frame's pixels.
        if (m.channels() != 3)
            cv::cvtColor(m, m, m.channels() == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_RGBA2BGR);
        writer_.write(m);
    }

private:
    cv::VideoWriter writer_;
};

}  // namespace

// Failure is an empty image, with the reason in error when the caller gave a pointer.
OwnedImage LoadImageFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no such file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = file.string() + ": no such file";
        return {};
    }
    std::string reason;
    cv::Mat image = ReadImage(file, &reason);
    if (image.empty()) {
        if (error) *error = reason;
        return {};
    }
    return ToOwned(image);
}

bool SaveImageFile(const std::filesystem::path& file, const ImageView& image) {
    try {
        if (image.Empty()) return false;
        cv::Mat m = Wrap(image);
        // Alpha is dropped, not blended. Images with one or three channels go to the encoder
        // unchanged.
        if (m.channels() == 4) cv::cvtColor(m, m, cv::COLOR_RGBA2BGR);
        // OpenCV picks the format from the file's extension. An extension it has no encoder for
        // makes it throw, which the handler turns into false.
        return cv::imwrite(file.string(), m);
    } catch (const cv::Exception&) {
        return false;
    }
}

// Tries a folder first, then an image by its extension, and takes any other regular file for a
// video. Null means failure, with the reason in error if given.
std::unique_ptr<FrameSource> FrameSource::Open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            if (entry.is_regular_file(ec) && IsImageFile(entry.path())) files.push_back(entry.path());
        if (ec) {
            if (error) *error = path.string() + ": cannot list the folder";
            return nullptr;
        }
        if (files.empty()) {
            if (error) *error = path.string() + ": no images in the folder";
            return nullptr;
        }
        // Directory order is unspecified, so sorting makes runs repeatable. Paths compare as text:
        // "frame10.png" comes before "frame2.png" unless the numbers are zero-padded.
        std::sort(files.begin(), files.end());
        return std::make_unique<FolderSource>(std::move(files));
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = path.string() + ": no such file or folder";
        return nullptr;
    }
    if (IsImageFile(path)) {
        // A single image is decoded now, so a bad file fails at opening; images in a folder are
        // not decoded until Next reaches them.
        OwnedImage image = LoadImageFile(path, error);
        if (image.Empty()) return nullptr;
        return std::make_unique<ImageSource>(std::move(image));
    }
    cv::VideoCapture capture;
    try {
        capture.open(path.string(), cv::CAP_ANY);
    } catch (const cv::Exception&) {
    }
    // An exception from open was swallowed above, so this one test covers both ways of failing.
    if (!capture.isOpened()) {
        if (error) *error = path.string() + ": not a readable image or video";
        return nullptr;
    }
    // Taken from the stream's properties before a frame is read. VideoSource still checks each
    // decoded frame, since a stream may deliver larger ones than it declares.
    const auto width = static_cast<int64_t>(capture.get(cv::CAP_PROP_FRAME_WIDTH));
    const auto height = static_cast<int64_t>(capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    // A stream that does not say its size (0) is checked frame by frame.
    const auto refusal = width > 0 && height > 0 ? DeclaredSizeRefusal(width, height) : std::nullopt;
    if (refusal) {
        if (error) *error = path.string() + ": its frames are " + refusal->substr(refusal->find(' ') + 1);
        return nullptr;
    }
    return std::make_unique<VideoSource>(std::move(capture), path);
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::filesystem::path& file, int width, int height,
                                                 double fps, int jpegQuality, std::string* error) {
    // The library's own motion-JPEG encoder: it honours the quality setting, which the general
    // media backends it would otherwise pick for an .avi silently ignore.
    cv::VideoWriter writer;
    try {
        writer.open(file.string(), cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps,
                    cv::Size(width, height));
    } catch (const cv::Exception&) {
        writer.release();
    }
    if (!writer.isOpened()) {
        if (error) *error = file.string() + ": cannot write the video";
        return nullptr;
    }
    // Set after opening, because the property goes to the encoder that open has created.
    // Out-of-range values are pulled in: 0 becomes 1 and 150 becomes 100.
    if (!writer.set(cv::VIDEOWRITER_PROP_QUALITY, std::clamp(jpegQuality, 1, 100))) {
        if (error) *error = file.string() + ": the video encoder does not take a JPEG quality";
        return nullptr;
    }
    return std::make_unique<MjpgWriter>(std::move(writer));
}

}  // namespace ardeno
