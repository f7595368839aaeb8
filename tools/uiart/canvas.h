// A cairo drawing surface of a given size (ARGB32) and its conversion to a Raster, plus the
// small drawing helpers every artwork builder shares (colours from the palette, tracked text).
// Used by the icon, brand, background and tagline builders; it never writes files.
#pragma once

#include <cairo.h>

#include <string_view>

#include "palette.h"
#include "raster.h"

namespace ardeno::uiart {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The drawing so far as premultiplied floats.
    Raster ToRaster() const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void SetColor(cairo_t* cr, Color color, float alpha = 1.0f);

// Width of `text` set in the current font with `tracking` extra pixels between letters.
double TrackedWidth(cairo_t* cr, std::string_view text, double tracking);
// Appends `text` as a path starting at (x, baseline), one glyph run per letter so that the
// tracking is exact. Returns the pen position after the last letter (without trailing tracking).
double TrackedPath(cairo_t* cr, std::string_view text, double x, double baseline, double tracking);

}  // namespace ardeno::uiart
