// Image conversions between the public byte views and OpenCV matrices.
#include "platform/backends/recogniser/image_convert.h"

#include <cstring>

#include <opencv2/imgproc.hpp>

namespace ardeno::recogniser {

cv::Mat Wrap(const ImageView& view) {
    if (view.Empty()) return {};
    // Any format other than Grey8 and Rgba8 is taken as three bytes per pixel.
    const int type = view.format == PixelFormat::Grey8   ? CV_8UC1
                     : view.format == PixelFormat::Rgba8 ? CV_8UC4
                                                         : CV_8UC3;
    // The matrix does not own the pixels: they must outlive it, and since the const is cast away,
    // nobody may write through it.
    return cv::Mat(view.height, view.width, type, const_cast<uint8_t*>(view.pixels),
                   static_cast<size_t>(view.stride));
}

cv::Mat GreyOf(const ImageView& view) {
    cv::Mat wrapped = Wrap(view);
    // A grey view comes back still sharing the caller's pixels; only a colour one gets its own
    // memory.
    if (wrapped.empty() || wrapped.channels() == 1) return wrapped;
    cv::Mat grey;
    cv::cvtColor(wrapped, grey, wrapped.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_BGR2GRAY);
    return grey;
}

OwnedImage ToOwned(const cv::Mat& image) {
    OwnedImage out;
    if (image.empty()) return out;
    cv::Mat m = image;
    // Converts without scaling, so values above 255 clamp to 255. The result goes into a new
    // buffer, leaving the caller's image as it was.
    if (m.depth() != CV_8U) m.convertTo(m, CV_8U);
    if (m.channels() == 4) cv::cvtColor(m, m, cv::COLOR_BGRA2BGR);
    out.width = m.cols;
    out.height = m.rows;
    out.format = m.channels() == 1 ? PixelFormat::Grey8 : PixelFormat::Bgr8;
    const size_t row = static_cast<size_t>(m.cols) * m.channels();
    out.pixels.resize(row * m.rows);
    // Row by row, because matrix rows may be padded while the output is packed.
    for (int y = 0; y < m.rows; ++y) std::memcpy(&out.pixels[row * y], m.ptr(y), row);
    return out;
}

}  // namespace ardeno::recogniser
