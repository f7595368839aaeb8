// Fuzzes the page recogniser's image input: the first bytes choose the frame's size and format,
// the rest are its pixels (repeated to fill the frame); the frame is detected alone and tracked as
// part of a sequence.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/page_recogniser.h"

namespace {
std::unique_ptr<ardeno::PageRecogniser> gRecogniser;
double gTime = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto load = ardeno::PageRecogniser::FromFolder(ARDENO_SOURCE_DIR "/content/pages");
    gRecogniser = std::move(load.recogniser);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gRecogniser || size < 4) return 0;
    // Most frames are small (up to 128 px a side), so that an execution is quick; three flag bits
    // together (one random byte in eight) ask for a large one (up to 1024 px a side), which
    // reaches the recogniser's coarser scales.
    const bool large = (data[1] & 0x70) == 0x70;
    const int width = 1 + (large ? data[0] | (data[1] & 0x03) << 8 : data[0] & 0x7f);
    const int height = 1 + (large ? data[2] | (data[3] & 0x03) << 8 : data[2] & 0x7f);
    const bool colour = data[1] & 0x80;
    const int channels = colour ? 3 : 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = size > 4 ? data[4 + i % (size - 4)] : 0;
    ardeno::ImageView view;
    view.width = width;
    view.height = height;
    view.stride = width * channels;
    view.format = colour ? ardeno::PixelFormat::Bgr8 : ardeno::PixelFormat::Grey8;
    view.pixels = pixels.data();
    (void)gRecogniser->Detect(view);
    (void)gRecogniser->Track(view, gTime += 1.0 / 30.0);
    return 0;
}
