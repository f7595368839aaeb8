// Reduction to the working resolution: colour is reduced before it is made grey (a third of the
// work of the other order), by pixel area so that fine print does not alias.
#include "platform/backends/recogniser/working_frame.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "platform/backends/recogniser/image_convert.h"

namespace ardeno::recogniser {

cv::Point2f WorkingFrame::ToFrame(cv::Point2f p) const {
    if (grey.size() == frameSize) return p;
    // Pixel centres line up: the working pixel x covers frame pixels around (x + 0.5) * step - 0.5.
    const float sx = static_cast<float>(frameSize.width) / static_cast<float>(grey.cols);
    const float sy = static_cast<float>(frameSize.height) / static_cast<float>(grey.rows);
    return {(p.x + 0.5f) * sx - 0.5f, (p.y + 0.5f) * sy - 0.5f};
}

Quad WorkingFrame::ToFrame(const Quad& q) const {
    Quad out;
    for (size_t i = 0; i < q.size(); ++i) out[i] = ToFrame(q[i]);
    return out;
}

WorkingFrame MakeWorkingFrame(const ImageView& frame) {
    WorkingFrame out;
    if (frame.Empty() || frame.stride < frame.width * BytesPerPixel(frame.format)) return out;
    out.frameSize = cv::Size(frame.width, frame.height);
    const double area = static_cast<double>(frame.width) * frame.height;
    if (area <= kWorkingPixels) {
        out.grey = GreyOf(frame);
        return out;
    }
    const double scale = std::sqrt(kWorkingPixels / area);
    const cv::Size size(std::max(1, static_cast<int>(std::lround(frame.width * scale))),
                        std::max(1, static_cast<int>(std::lround(frame.height * scale))));
    cv::Mat reduced;
    cv::resize(Wrap(frame), reduced, size, 0, 0, cv::INTER_AREA);
    if (reduced.channels() == 1) {
        out.grey = reduced;
    } else {
        cv::cvtColor(reduced, out.grey, reduced.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_BGR2GRAY);
    }
    return out;
}

}  // namespace ardeno::recogniser
