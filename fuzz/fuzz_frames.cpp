// Fuzzes the page recogniser's frame input with frames described by a few bytes rather than carried
// pixel by pixel: a size (from a 1x1 speck through phone-camera pictures to a 4000x3000 photo),
// grey or colour, padded rows, what the frame shows (flat, a gradient, noise, stripes, or a
// catalogue page seen in perspective) and the damage done to it (boxes filled, inverted, torn,
// blurred, copied, speckled, rows dropped). A few bytes reach any size at once, and most executions
// are of tiny frames (FrameSize), so the mean execution stays around a millisecond. Each frame is
// detected alone, or tracked as a sequence (as painted, then after each damage); the recogniser is
// reset first, so an input does the same on every run. A page reported must be one of the
// recogniser's with finite corners, and a view whose rows are shorter than its pixels is refused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/page_recogniser.h"

namespace {

std::unique_ptr<ardeno::PageRecogniser> gRecogniser;
std::vector<cv::Mat> gPages;  // the recogniser's pages, small, for frames that show one

// The input read front to back; past its end every byte reads as 0.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    double Unit() { return Byte() / 255.0; }
};

// Drawing the frame is not what is fuzzed: its loops are left out of the coverage, which would
// otherwise count every larger frame as new ground and fill the corpus with slow inputs.
#define ARDENO_NOT_COVERED __attribute__((no_sanitize("coverage")))

// Size classes: tiny frames (up to 56 pixels a side, two pyramid levels, a few milliseconds at
// most), and small ones (up to 320x240), phone-camera pictures (up to 1920x1440) and photos (up to
// 4000x3000), which reach every pyramid level and the reduction to the working resolution and take
// 10 to 300 ms. A larger class is taken only when the input's bytes sum to a multiple of 256: most
// mutations of a large frame's description then describe a tiny one, so that large frames stay
// reachable from any input yet are a small share of the executions, and the mean execution stays
// around a millisecond.
ARDENO_NOT_COVERED cv::Size FrameSize(Reader& in) {
    unsigned sum = 0;
    for (size_t i = 0; i < in.size; ++i) sum += in.data[i];
    const int declared = in.Byte();
    const int kind = sum % 256 == 0 ? declared : 0;
    const int w = in.Byte() << 8 | in.Byte(), h = in.Byte() << 8 | in.Byte();
    int maxW = 56, maxH = 56;
    if (kind == 0xFF) {
        maxW = 4000, maxH = 3000;
    } else if (kind >= 0xFD) {
        maxW = 1920, maxH = 1440;
    } else if (kind >= 0xF8) {
        maxW = 320, maxH = 240;
    }
    return {1 + w * (maxW - 1) / 0xFFFF, 1 + h * (maxH - 1) / 0xFFFF};
}

ARDENO_NOT_COVERED void Paint(cv::Mat& frame, Reader& in) {
    const int kind = in.Byte(), a = in.Byte(), b = in.Byte();
    cv::RNG random(static_cast<uint64_t>(a << 8 | b) + 1);
    switch (kind % 5) {
        case 0:
            frame.setTo(cv::Scalar::all(a));
            break;
        case 1:
            for (int y = 0; y < frame.rows; ++y)
                frame.row(y).setTo(cv::Scalar::all((a + y * (b + 1) / std::max(1, frame.rows)) & 0xFF));
            break;
        case 2:
            random.fill(frame, cv::RNG::UNIFORM, 0, 256);
            break;
        case 3:
            for (int x = 0; x < frame.cols; ++x)
                frame.col(x).setTo(cv::Scalar::all((x / (1 + a % 16)) % 2 ? b : 255 - b));
            break;
        default: {
            frame.setTo(cv::Scalar::all(a));
            const cv::Mat& page = gPages[static_cast<size_t>(b) % gPages.size()];
            const float w = static_cast<float>(frame.cols), h = static_cast<float>(frame.rows);
            const float share = 0.3f + 0.7f * static_cast<float>(in.Unit());
            const float dx = static_cast<float>(in.Unit() - 0.5) * w * 0.4f;
            const float lean = static_cast<float>(in.Unit() - 0.5) * w * share * 0.4f;
            const float pw = h * share * page.cols / page.rows, ph = h * share;
            const cv::Point2f from[4] = {{0, 0},
                                         {static_cast<float>(page.cols), 0},
                                         {static_cast<float>(page.cols), static_cast<float>(page.rows)},
                                         {0, static_cast<float>(page.rows)}};
            const cv::Point2f c(w / 2 + dx, h / 2);
            const cv::Point2f to[4] = {{c.x - pw / 2 + lean, c.y - ph / 2},
                                       {c.x + pw / 2 - lean, c.y - ph / 2},
                                       {c.x + pw / 2, c.y + ph / 2},
                                       {c.x - pw / 2, c.y + ph / 2}};
            cv::Mat source = page;
            if (frame.channels() == 3) cv::cvtColor(page, source, cv::COLOR_GRAY2BGR);
            cv::warpPerspective(source, frame, cv::getPerspectiveTransform(from, to), frame.size(),
                                cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        }
    }
}

// One damage: a kind, a box (as shares of the frame) and a value.
ARDENO_NOT_COVERED void Damage(cv::Mat& frame, Reader& in) {
    const int kind = in.Byte();
    const int x = in.Byte() * frame.cols / 256, y = in.Byte() * frame.rows / 256;
    const int w = 1 + in.Byte() * (frame.cols - x) / 256, h = 1 + in.Byte() * (frame.rows - y) / 256;
    const int value = in.Byte();
    cv::Mat box = frame(cv::Rect(x, y, std::min(w, frame.cols - x), std::min(h, frame.rows - y)));
    cv::RNG random(static_cast<uint64_t>(value) * 7919 + 1);
    switch (kind % 7) {
        case 0:
            box.setTo(cv::Scalar::all(value));
            break;
        case 1:
            cv::bitwise_not(box, box);
            break;
        case 2: {  // every other row torn sideways
            const int shift = value % box.cols;
            for (int r = 1; shift > 0 && r < box.rows; r += 2) {
                const cv::Mat line = box.row(r).clone();
                line.colRange(shift, box.cols).copyTo(box.row(r).colRange(0, box.cols - shift));
                line.colRange(0, shift).copyTo(box.row(r).colRange(box.cols - shift, box.cols));
            }
            break;
        }
        case 3:
            cv::GaussianBlur(box, box, cv::Size(0, 0), 0.3 + value / 32.0);
            break;
        case 4:  // the frame's top left corner copied over the box (which it may overlap)
            frame(cv::Rect(0, 0, box.cols, box.rows)).clone().copyTo(box);
            break;
        case 5: {  // speckles
            cv::Mat noise(box.size(), box.type());
            random.fill(noise, cv::RNG::NORMAL, 0, value);
            box += noise;
            break;
        }
        default:  // every other row dropped to black
            for (int r = value % 2; r < box.rows; r += 2) box.row(r).setTo(cv::Scalar::all(0));
    }
}

void Check(bool sound) {
    if (!sound) std::abort();
}

void CheckSightings(const std::vector<ardeno::PageSighting>& pages) {
    for (const ardeno::PageSighting& s : pages) {
        Check(s.pageId >= 0 && s.pageId < gRecogniser->PageCount());
        for (const ardeno::Point2& c : s.corners) Check(std::isfinite(c.x) && std::isfinite(c.y));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cv::setNumThreads(1);
    // Three pages keep the index small and each execution quick; they share the catalogue's
    // layouts.
    std::vector<ardeno::PageFile> files;
    for (const char* name : {"Tamo", "Kesta", "Orla"}) {
        const std::string path = std::string(ARDENO_SOURCE_DIR "/content/pages/") + name + ".png";
        files.push_back({name, path});
        cv::Mat page = cv::imread(path, cv::IMREAD_GRAYSCALE);
        cv::resize(page, page, cv::Size(page.cols * 320 / page.rows, 320), 0, 0, cv::INTER_AREA);
        gPages.push_back(page);
    }
    gRecogniser = std::move(ardeno::PageRecogniser::FromFiles(files).recogniser);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gRecogniser || size < 6) return 0;
    Reader in{data, size};
    const int flags = in.Byte();
    const cv::Size frameSize = FrameSize(in);
    const bool colour = flags & 1, track = flags & 2;
    const int padding[] = {0, 1, 7, 64};
    const int channels = colour ? 3 : 1;
    const int row = frameSize.width * channels;
    // Rows padded as a camera driver may pad them; the padding holds junk the recogniser must skip.
    cv::Mat buffer(frameSize.height, row + padding[(flags >> 2) & 3], CV_8UC1, cv::Scalar(0xCD));
    cv::Mat frame(frameSize, colour ? CV_8UC3 : CV_8UC1, buffer.data, buffer.step);
    Paint(frame, in);

    ardeno::ImageView view;
    view.width = frameSize.width;
    view.height = frameSize.height;
    view.stride = static_cast<int>(buffer.step);
    view.format = colour ? ardeno::PixelFormat::Bgr8 : ardeno::PixelFormat::Grey8;
    view.pixels = buffer.data;
    // Each input is a sequence of its own, so that it does the same on every run.
    gRecogniser->Reset();
    if (flags & 0x10) {  // rows that claim to be shorter than their pixels
        view.stride = row - 1;
        Check(gRecogniser->Detect(view).empty() && gRecogniser->Track(view, 0).pages.empty());
        return 0;
    }
    // Tracked: the frame as painted, then again after each of up to three damages (a found page
    // followed, held, or lost after three missed frames). Detected: the frame with all its damage.
    if (track) CheckSightings(gRecogniser->Track(view, 0).pages);
    for (int d = 1; d <= (track ? 3 : 8) && in.at < size; ++d) {
        Damage(frame, in);
        if (track) CheckSightings(gRecogniser->Track(view, d / 30.0).pages);
    }
    if (!track) CheckSightings(gRecogniser->Detect(view));
    return 0;
}
