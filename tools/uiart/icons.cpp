// The icon set: 128x128, white on transparent, drawn on a 128-unit grid with one stroke weight
// (9 px, round caps and joins) so that every icon reads as one family. Buttons tint them; the
// Swatch is a plain disc tinted with a paint colour and the SwatchRing circles it when selected.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "canvas.h"

namespace ardeno::uiart {

namespace {

// Draws the icons with cairo strokes and fills and returns them as named artworks. BuildIcons
// walks the kIcons table, gives each entry a fresh canvas with the shared pen settings and calls
// its draw function, so a function may change the pen without affecting the next icon. Line,
// Polyline, RoundedRect and Chevron only extend the current path and leave the stroke to the
// caller. Disc and Ring paint at once, together with any path still pending, so earlier outlines
// must be stroked before a Disc is drawn.
constexpr int kSize = 128;
constexpr double kStroke = 9.0;
constexpr double kPi = std::numbers::pi;

double Rad(double degrees) {
    return degrees * kPi / 180.0;
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void Polyline(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, cairo_arc would first draw a line from the current point, joining
    // one rectangle to the next in DrawCatalogue.
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen because y points down. Cairo joins the end of each arc to
    // the start of the next, which draws the straight sides.
    cairo_arc(cr, x + w - r, y + r, r, Rad(-90), 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Rad(90));
    cairo_arc(cr, x + r, y + h - r, r, Rad(90), Rad(180));
    cairo_arc(cr, x + r, y + r, r, Rad(180), Rad(270));
    cairo_close_path(cr);
}

void Disc(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
}

void Ring(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_stroke(cr);
}

// Open chevron with its tip at (tx, ty) pointing towards `degrees` (0 = right, 90 = down).
void Chevron(cairo_t* cr, double tx, double ty, double degrees, double arm, double spread = 45) {
    // The arms run backwards from the tip. Pointing right (0) with a spread of 45, they lie at 135
    // and 225 degrees, so an arm of 20 ends about 14 left of the tip and 14 below or above it.
    double back = Rad(degrees + 180);
    double a = back - Rad(spread), b = back + Rad(spread);
    Polyline(cr, {{tx + arm * std::cos(a), ty + arm * std::sin(a)},
                  {tx, ty},
                  {tx + arm * std::cos(b), ty + arm * std::sin(b)}});
}

void DrawScan(cairo_t* cr, const Fonts&) {
    for (int corner = 0; corner < 4; ++corner) {
        cairo_save(cr);
        // Points pass through these transforms in reverse order: the centre moves to the origin,
        // the corner is turned by a multiple of 90 degrees, and the centre moves back. One corner
        // path thus serves all four.
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, corner * kPi / 2);
        cairo_translate(cr, -64, -64);
        cairo_move_to(cr, 18, 48);
        cairo_line_to(cr, 18, 32);
        cairo_arc(cr, 32, 32, 14, Rad(180), Rad(270));
        cairo_line_to(cr, 48, 18);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    Ring(cr, 64, 64, 17);
    Disc(cr, 64, 64, 5);
}

void DrawCatalogue(cairo_t* cr, const Fonts&) {
    for (double y : {20.0, 70.0})
        for (double x : {20.0, 70.0}) RoundedRect(cr, x, y, 38, 38, 9);
    cairo_stroke(cr);
}

void DrawInfo(cairo_t* cr, const Fonts&) {
    Ring(cr, 64, 64, 48);
    Disc(cr, 64, 40, 6.5);
    Line(cr, 64, 59, 64, 90);
    cairo_stroke(cr);
}

void DrawExit(cairo_t* cr, const Fonts&) {
    // The arc runs from -52 to 232 degrees, leaving a 76-degree gap centred on the top for the
    // vertical bar.
    cairo_arc(cr, 64, 68, 42, Rad(-90 + 38), Rad(270 - 38));
    cairo_stroke(cr);
    Line(cr, 64, 14, 64, 60);
    cairo_stroke(cr);
}

void DrawBack(cairo_t* cr, const Fonts&) {
    Chevron(cr, 46, 64, 180, 48);
    cairo_stroke(cr);
}

void DrawClose(cairo_t* cr, const Fonts&) {
    Line(cr, 32, 32, 96, 96);
    Line(cr, 96, 32, 32, 96);
    cairo_stroke(cr);
}

void DrawCheck(cairo_t* cr, const Fonts&) {
    Polyline(cr, {{24, 66}, {50, 92}, {104, 38}});
    cairo_stroke(cr);
}

void DrawLock(cairo_t* cr, const Fonts&) {
    cairo_move_to(cr, 42, 58);
    // The arc starts at (42, 42), so cairo adds the left leg up from (42, 58). The right leg comes
    // back down to y = 58, the top edge of the body.
    cairo_arc(cr, 64, 42, 22, Rad(180), Rad(360));
    cairo_line_to(cr, 86, 58);
    cairo_stroke(cr);
    RoundedRect(cr, 28, 58, 72, 54, 11);
    cairo_stroke(cr);
    Disc(cr, 64, 81, 7);
    cairo_save(cr);
    cairo_set_line_width(cr, 6);
    Line(cr, 64, 84, 64, 96);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A painter's palette: a disc with a thumb notch bitten out of its lower right and four wells.
void DrawPalette(cairo_t* cr, const Fonts&) {
    const double cx = 64, cy = 64, big = 50;
    const double notch_angle = Rad(40), notch_distance = 43, notch = 16;
    double sx = cx + notch_distance * std::cos(notch_angle), sy = cy + notch_distance * std::sin(notch_angle);
    // Law of cosines: half the angle, seen from the disc's centre, that the notch takes out of the
    // rim. (2500 + 1849 - 256) / 4300 is about 0.952, or 17.9 degrees, so the rim runs from about
    // 57.9 to 382.1 degrees.
    double half =
        std::acos((big * big + notch_distance * notch_distance - notch * notch) / (2 * big * notch_distance));
    double start = notch_angle + half, end = notch_angle - half + 2 * kPi;
    double p2x = cx + big * std::cos(end), p2y = cy + big * std::sin(end);
    double p1x = cx + big * std::cos(start), p1y = cy + big * std::sin(start);
    cairo_arc(cr, cx, cy, big, start, end);
    // Going against the rim's direction takes the notch arc through the inside of the disc. A
    // positive arc between the same two points would bulge outwards instead.
    cairo_arc_negative(cr, sx, sy, notch, std::atan2(p2y - sy, p2x - sx), std::atan2(p1y - sy, p1x - sx));
    cairo_close_path(cr);
    cairo_stroke(cr);
    for (double degrees : {100.0, 155.0, 210.0, 265.0})
        Disc(cr, cx + 29 * std::cos(Rad(degrees)), cy + 29 * std::sin(Rad(degrees)), 7.5);
}

void DrawSpec(cairo_t* cr, const Fonts&) {
    for (double y : {36.0, 64.0, 92.0}) {
        Disc(cr, 27, y, 6.5);
        Line(cr, 46, y, 104, y);
        cairo_stroke(cr);
    }
}

void DrawCompare(cairo_t* cr, const Fonts&) {
    Line(cr, 22, 44, 100, 44);
    Chevron(cr, 104, 44, 0, 20);
    Line(cr, 106, 84, 28, 84);
    Chevron(cr, 24, 84, 180, 20);
    cairo_stroke(cr);
}

void DrawInterior(cairo_t* cr, const Fonts&) {
    Ring(cr, 64, 64, 48);
    Ring(cr, 64, 66, 12);
    Line(cr, 16, 60, 52, 64);
    Line(cr, 112, 60, 76, 64);
    Line(cr, 64, 78, 64, 112);
    cairo_stroke(cr);
}

// Orbit arrow under a "360" label: the view turns all the way around.
void DrawFreeView(cairo_t* cr, const Fonts& fonts) {
    const double cy = 88, rx = 50, ry = 18;
    // The 290-degree sweep leaves a 70-degree gap centred on 90 degrees, the lower, near side of
    // the orbit.
    const double from = Rad(125), to = Rad(125 + 290);
    cairo_save(cr);
    cairo_translate(cr, 64, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_arc(cr, 0, 0, rx, from, to);
    // The path keeps its squashed shape after the restore, but the pen is round again. Stroking
    // under the scale would thin the line to 18/50 of its width at the top and bottom of the
    // ellipse.
    cairo_restore(cr);
    cairo_stroke(cr);
    double ex = 64 + rx * std::cos(to), ey = cy + ry * std::sin(to);
    // Direction of travel at the arc's end, from the derivative of the ellipse. At 415 degrees it
    // is about 166, so the arrowhead points left and slightly down along the curve.
    double heading = std::atan2(ry * std::cos(to), -rx * std::sin(to)) * 180 / kPi;
    Chevron(cr, ex, ey, heading, 15, 45);
    cairo_stroke(cr);
    fonts.UseBold(cr, 36);
    double width = TrackedWidth(cr, "360", 1);
    TrackedPath(cr, "360", 64 - width / 2, 58, 1);
    cairo_fill(cr);
}

void DrawArrowUp(cairo_t* cr, const Fonts&) {
    // An arm of 48 reaches about 34 units back from the tip, so a tip at 47 spans y from 47 to 81
    // and centres the mark on 64.
    Chevron(cr, 64, 47, -90, 48);
    cairo_stroke(cr);
}

void DrawArrowDown(cairo_t* cr, const Fonts&) {
    Chevron(cr, 64, 81, 90, 48);
    cairo_stroke(cr);
}

void DrawSwatch(cairo_t* cr, const Fonts&) {
    Disc(cr, 64, 64, 52);
}

void DrawSwatchRing(cairo_t* cr, const Fonts&) {
    // A width of 5 at radius 59.5 covers 57 to 62, which leaves a 5-unit gap around the Swatch
    // disc of radius 52 and 2 units to the canvas edge.
    cairo_set_line_width(cr, 5);
    Ring(cr, 64, 64, 59.5);
}

struct Icon {
    const char* name;
    void (*draw)(cairo_t*, const Fonts&);
};

// The name ends the resource path and so becomes the PNG file name. Order matters for the first
// entry, because main passes icons[0] to the menu preview.
constexpr Icon kIcons[] = {
    {"Scan", DrawScan},
    {"Catalogue", DrawCatalogue},
    {"Info", DrawInfo},
    {"Exit", DrawExit},
    {"Back", DrawBack},
    {"Close", DrawClose},
    {"Check", DrawCheck},
    {"Lock", DrawLock},
    {"Palette", DrawPalette},
    {"Spec", DrawSpec},
    {"Compare", DrawCompare},
    {"Interior", DrawInterior},
    {"FreeView", DrawFreeView},
    {"ArrowUp", DrawArrowUp},
    {"ArrowDown", DrawArrowDown},
    {"Swatch", DrawSwatch},
    {"SwatchRing", DrawSwatchRing},
};

}  // namespace

std::vector<Artwork> BuildIcons(const Fonts& fonts) {
    std::vector<Artwork> icons;
    for (const Icon& icon : kIcons) {
        Canvas canvas(kSize, kSize);
        cairo_t* cr = canvas.Cr();
        SetColor(cr, kWhite);
        cairo_set_line_width(cr, kStroke);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        icon.draw(cr, fonts);
        icons.push_back({std::string("Sprites/Icons/") + icon.name, canvas.ToRaster().ToImage(false)});
    }
    return icons;
}

}  // namespace ardeno::uiart
