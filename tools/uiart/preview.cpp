// Review contact sheets (see preview.h).
#include "preview.h"

#include <cmath>
#include <numbers>

#include "canvas.h"

namespace ardeno::uiart {

namespace {

// Builds flat review images by laying finished artwork over drawn or computed backgrounds.
// FromImage turns each 8-bit straight-alpha picture into a premultiplied Raster, the form that
// Raster::Over needs. Backdrops come from a cairo Canvas, from the menu picture or from a formula,
// and must be in the sheet before the artwork goes over them. Undithered ToImage calls then
// convert the sheets back to 8 bits.
constexpr double kPi = std::numbers::pi;

Raster FromImage(const ImageData& image, float scale = 1.0f) {
    int w = int(image.width * scale), h = int(image.height * scale);
    Raster raster(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Nearest-neighbour sampling without filtering: at scale 2 each source pixel fills a
            // 2x2 block, at 0.5 every second one is dropped, and at 0.75 columns 0, 1, 2, 4 are
            // read.
            const uint8_t* p = &image.rgba[(size_t(int(y / scale)) * image.width + int(x / scale)) * 4];
            float a = p[3] / 255.0f;
            raster.At(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
        }
    }
    return raster;
}

}  // namespace

ImageData IconSheet(const std::vector<Artwork>& icons) {
    const int cell = 160, columns = int(icons.size());
    Canvas plate(cell * columns, cell * 3);
    cairo_t* cr = plate.Cr();
    SetColor(cr, kCarbon);
    cairo_paint(cr);
    for (int i = 0; i < columns; ++i) {
        // Row 2: a rounded accent button; row 3: icons at half size, as on small buttons.
        SetColor(cr, kAccent);
        // The plate is inset 8 pixels on each side of its cell, giving a 144-pixel square.
        double x = i * cell + 8, y = cell + 8, s = cell - 16, r = 24;
        cairo_new_sub_path(cr);
        // Cairo joins successive arcs with straight lines, so the four quarter circles, clockwise
        // from the top right, also produce the sides.
        cairo_arc(cr, x + s - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + s - r, y + s - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + s - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
        cairo_fill(cr);
    }
    Raster sheet = plate.ToRaster();
    for (int i = 0; i < columns; ++i) {
        Raster icon = FromImage(icons[i].image);
        sheet.Over(icon, i * cell + 16, 16);
        sheet.Over(icon, i * cell + 16, cell + 16);
        // An offset of 48 centres a 64-pixel result in the 160-pixel cell, as 16 does for a
        // 128-pixel icon above.
        sheet.Over(FromImage(icons[i].image, 0.5f), i * cell + 48, 2 * cell + 48);
    }
    return sheet.ToImage(false);
}

ImageData IconZoomSheet(const std::vector<Artwork>& icons) {
    const int cell = 288, columns = 6;
    // Rounds up so that a partial row gets its space: 13 icons give 18 / 6 = 3 rows.
    int rows = int(icons.size() + columns - 1) / columns;
    Canvas plate(cell * columns, cell * rows);
    SetColor(plate.Cr(), kCarbon);
    cairo_paint(plate.Cr());
    Raster sheet = plate.ToRaster();
    for (size_t i = 0; i < icons.size(); ++i)
        sheet.Over(FromImage(icons[i].image, 2.0f), int(i % columns) * cell + 16,
                   int(i / columns) * cell + 16);
    return sheet.ToImage(false);
}

ImageData BrandSheet(const Artwork& menu, const Artwork& wordmark, const Artwork& emblem,
                     const Artwork& icon) {
    Raster sheet = FromImage(menu.image);
    sheet.Over(FromImage(emblem.image), (sheet.Width() - emblem.image.width) / 2, 150);
    sheet.Over(FromImage(wordmark.image), (sheet.Width() - wordmark.image.width) / 2, 440);
    Canvas button(480, 120);
    cairo_t* cr = button.Cr();
    SetColor(cr, kAccent);
    cairo_new_sub_path(cr);
    // Two half circles of radius 60, centred 60 pixels from either end, make a pill as high as the
    // canvas.
    cairo_arc(cr, 60, 60, 60, kPi / 2, 1.5 * kPi);
    cairo_arc(cr, 420, 60, 60, -kPi / 2, kPi / 2);
    cairo_fill(cr);
    sheet.Over(button.ToRaster(), 720, 860);
    // Placed in sheet coordinates, 40 pixels right of and 12 below the button's corner, so moving
    // the button means moving this too.
    sheet.Over(FromImage(icon.image, 0.75f), 760, 872);
    return sheet.ToImage(false);
}

ImageData TaglineSheet(const std::vector<Artwork>& taglines) {
    const int w = 1200, h = 300, columns = 2;
    int rows = int(taglines.size() + columns - 1) / columns;
    Raster sheet(w * columns, h * rows);
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x) {
            // A bright, patchy stand-in for a camera picture of a printed page.
            float v = 0.55f + 0.25f * std::sin(x * 0.011f) * std::cos(y * 0.017f) +
                      0.15f * std::sin(x * 0.05f + y * 0.03f);
            // The wave stays within 0.15 to 0.95, so no channel clips. Alpha is 1, which makes
            // straight and premultiplied values equal.
            sheet.At(x, y) = {v * 0.95f, v * 0.9f, v * 0.82f, 1.0f};
        }
    }
    for (size_t i = 0; i < taglines.size(); ++i)
        sheet.Over(FromImage(taglines[i].image), int(i % columns) * w, int(i / columns) * h);
    return sheet.ToImage(false);
}

}  // namespace ardeno::uiart
