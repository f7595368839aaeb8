// Cairo surfaces and shared drawing helpers (see canvas.h).
#include "canvas.h"

#include <cstdint>
#include <string>

namespace ardeno::uiart {

// Pairs a cairo image surface with one drawing context and converts the finished pixels into a
// float Raster. Builders draw through the context after choosing a colour, and for text also a
// font, since TrackedWidth and TrackedPath measure with whatever font is current. Both text
// helpers advance by the same rule, so a measured width can be used to centre the path.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Raster Canvas::ToRaster() const {
    // Cairo may still hold pending drawing, so the flush has to come before the pixels are read
    // directly.
    cairo_surface_flush(surface_);
    Raster raster(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows lie stride bytes apart, which can be more than width times four, so each row is
        // located from the stride.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];  // native-endian 0xAARRGGBB, premultiplied
            raster.At(x, y) = {float((p >> 16) & 0xff) / 255.0f, float((p >> 8) & 0xff) / 255.0f,
                               float(p & 0xff) / 255.0f, float(p >> 24) / 255.0f};
        }
    }
    return raster;
}

void SetColor(cairo_t* cr, Color color, float alpha) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

double TrackedWidth(cairo_t* cr, std::string_view text, double tracking) {
    double width = 0;
    std::string letter;
    for (size_t i = 0; i < text.size(); ++i) {
        // One byte is one letter here, so the text must be plain ASCII.
        letter.assign(1, text[i]);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter.c_str(), &extents);
        width += extents.x_advance + (i + 1 < text.size() ? tracking : 0.0);
    }
    return width;
}

double TrackedPath(cairo_t* cr, std::string_view text, double x, double baseline, double tracking) {
    std::string letter;
    for (size_t i = 0; i < text.size(); ++i) {
        letter.assign(1, text[i]);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter.c_str(), &extents);
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, letter.c_str());
        x += extents.x_advance + (i + 1 < text.size() ? tracking : 0.0);
    }
    return x;
}

}  // namespace ardeno::uiart
