// The brand marks: the "ARDENO" wordmark (wide-tracked bold capitals over a thin amber line that
// fades out at both ends, 1200x200) and the emblem (a ringed badge holding a sharp "A" cut by an
// amber horizon bar inside a double ring, 256x256). White and accent on transparent, for dark screens.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "canvas.h"

namespace ardeno::uiart {

namespace {

constexpr double kPi = std::numbers::pi;

// A horizontal line from x0 to x1 whose opacity rises from 0 at the ends to full in the middle.
void FadingLine(cairo_t* cr, Color color, double x0, double x1, double y, double thickness) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, color.r, color.g, color.b, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.3, color.r, color.g, color.b, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.7, color.r, color.g, color.b, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, color.r, color.g, color.b, 0.0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, x0, y - thickness / 2, x1 - x0, thickness);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

ImageData Wordmark(const Fonts& fonts) {
    const int width = 1200, height = 200;
    const char* text = "ARDENO";
    const double tracking_em = 0.34, target_width = 1040;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    fonts.UseBold(cr, 100);
    double size = 100 * target_width / TrackedWidth(cr, text, 100 * tracking_em);
    fonts.UseBold(cr, size);
    double tracking = size * tracking_em;
    double text_width = TrackedWidth(cr, text, tracking);
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    double baseline = 92 + caps.height / 2;
    double x0 = (width - text_width) / 2;
    SetColor(cr, kWhite);
    TrackedPath(cr, text, x0, baseline, tracking);
    cairo_fill(cr);
    FadingLine(cr, kAccent, x0 - 40, x0 + text_width + 40, baseline + 34, 4);
    return canvas.ToRaster().ToImage(false);
}

ImageData Emblem() {
    const int size = 256;
    const double c = size / 2.0;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, c, c, 118, 0, 2 * kPi);
    cairo_stroke(cr);
    SetColor(cr, kWhite, 0.45f);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, c, c, 104, 0, 2 * kPi);
    cairo_stroke(cr);

    // The "A": two legs meeting in a sharp apex, no crossbar of its own, cut off by the inner ring.
    cairo_save(cr);
    cairo_arc(cr, c, c, 104, 0, 2 * kPi);
    cairo_clip(cr);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 18);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, c - 70, c + 104);
    cairo_line_to(cr, c, 64);
    cairo_line_to(cr, c + 70, c + 104);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The horizon bar crosses the legs from one side of the inner ring to the other.
    const double bar_y = 160, half = std::sqrt(86.0 * 86.0 - (bar_y - c) * (bar_y - c));
    SetColor(cr, kAccent);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c - half, bar_y);
    cairo_line_to(cr, c + half, bar_y);
    cairo_stroke(cr);
    return canvas.ToRaster().ToImage(false);
}

}  // namespace

std::vector<Artwork> BuildBrand(const Fonts& fonts) {
    std::vector<Artwork> out;
    out.push_back({"Sprites/Brand/Wordmark", Wordmark(fonts)});
    out.push_back({"Sprites/Brand/Emblem", Emblem()});
    return out;
}

}  // namespace ardeno::uiart
