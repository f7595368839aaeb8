// Camera images as plain bytes: a borrowed view (what a camera or decoder hands over) and an owned
// image (what a file reader or a view generator returns). Used by the page recogniser, the frame
// sources and the synthetic views; free of any imaging library's types on purpose.
// Never owns memory through an ImageView: the caller keeps the pixels alive during the call.
#pragma once

#include <cstdint>
#include <vector>

namespace ardeno {

// Rgba8 is what a browser hands over: red, green, blue and an alpha byte per pixel.
enum class PixelFormat { Grey8, Bgr8, Rgba8 };

inline int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Grey8:
            return 1;
        case PixelFormat::Bgr8:
            return 3;
        case PixelFormat::Rgba8:
            return 4;
    }
    return 3;
}

// Rows of `stride` bytes, top row first; Bgr8 stores blue, green, red per pixel.
struct ImageView {
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelFormat format = PixelFormat::Bgr8;
    const uint8_t* pixels = nullptr;

    bool Empty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};

struct OwnedImage {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Bgr8;
    std::vector<uint8_t> pixels;  // tightly packed rows

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    ImageView View() const {
        return ImageView{width, height, width * BytesPerPixel(format), format, pixels.data()};
    }
};

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace ardeno
