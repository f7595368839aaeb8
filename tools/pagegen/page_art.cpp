// Page composition: the palette, the five layouts (where each panel goes) and the drawing order.
// Layout and field are picked from the page number so that no two catalogue pages share both;
// panel looks and every mark come from the page's own random generator.
#include "page_art.h"

#include <cmath>
#include <string>

#include "page_fields.h"
#include "page_panels.h"
#include "page_random.h"

namespace ardeno::pagegen {

namespace {

uint64_t SeedOf(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    return h;
}

// Hues step round the wheel by the golden angle from page to page, so that no two pages are alike
// in colour even where they share a field kind.
Palette PaletteFor(int index, cv::RNG& r) {
    Palette p;
    p.hue = std::fmod(index * 68.75 + Draw(r, 0.0, 10.0), 180.0);
    p.dark = Hsv(p.hue, 180, 55);
    p.mid = Hsv(p.hue + 10, 120, 150);
    p.light = Hsv(p.hue + 20, 40, 235);
    p.accent = Hsv(p.hue + 90, 220, 230);
    p.ink = Hsv(p.hue, 60, 30);
    return p;
}

// Where the panels go; an empty rectangle leaves a panel out.
struct Layout {
    cv::Rect header, hero, blueprint, figures, swatches, badge, copy, tagline;
};

// The footer stays clear of the page's bottom edge, where the recogniser finds no corners.
const cv::Rect kFooter(40, 1595, 1160, 80);

Layout LayoutFor(int kind) {
    switch (kind) {
        case 0:  // classic: header, wide hero, blueprint beside the figures, tagline, copy row
            return {{40, 40, 1160, 190},  {70, 250, 1100, 560},  {70, 840, 640, 410},
                    {740, 840, 430, 410}, {660, 1390, 290, 185}, {975, 1390, 195, 185},
                    {70, 1390, 565, 185}, {70, 1270, 1100, 100}};
        case 1:  // hero first, header under it, two columns below
            return {{50, 650, 1140, 160}, {50, 50, 1140, 580},   {640, 840, 550, 410},  {50, 840, 560, 370},
                    {50, 1230, 560, 345}, {640, 1275, 250, 300}, {915, 1275, 275, 300}, {}};
        case 2:  // side column of header, paints, badge and figures beside hero, blueprint, copy
            return {{50, 50, 390, 330},  {470, 50, 720, 367}, {470, 630, 720, 470},  {50, 1225, 390, 350},
                    {50, 410, 390, 430}, {50, 870, 390, 330}, {470, 1125, 720, 450}, {470, 440, 720, 160}};
        case 3:  // poster: header, dials, hero, then blueprint beside paints, copy and badge
            return {
                {50, 50, 1140, 200},   {50, 570, 1140, 540},   {50, 1140, 560, 435},  {50, 280, 1140, 260},
                {640, 1140, 550, 200}, {1000, 1360, 190, 215}, {640, 1360, 330, 215}, {}};
        default:  // offset: header and badge, blueprint and paints, hero low, figures beside copy
            return {{50, 50, 720, 240},   {50, 770, 1140, 560}, {50, 320, 600, 420},   {50, 1355, 740, 220},
                    {680, 320, 510, 420}, {800, 50, 390, 240},  {820, 1355, 370, 220}, {}};
    }
}

cv::Mat DrawPage(const PageContent& c, int number, int count, uint64_t seed) {
    cv::RNG r(seed);
    const int index = std::max(0, number - 1);
    const Palette p = PaletteFor(index, r);
    const int layoutKind = index % kLayoutCount;
    const auto field =
        static_cast<FieldKind>((index + index / kLayoutCount) % static_cast<int>(FieldKind::Count));
    cv::Mat page(kPageSize, CV_8UC3);
    DrawField(page, field, p.hue, r);
    const Layout l = LayoutFor(layoutKind);
    const int headerLook = Draw(r, 0, 3);
    const int figureLook = layoutKind == 3 ? 1 : (layoutKind == 2 ? 0 : Draw(r, 0, 3));
    const int paintLook = Draw(r, 0, 2);
    DrawHeader(page, l.header, c, p, headerLook, r);
    DrawHero(page, l.hero, c, p, index % 2 == 1, r);
    DrawBlueprint(page, l.blueprint, c, p, r);
    DrawFigures(page, l.figures, c, p, figureLook);
    DrawSwatches(page, l.swatches, c, p, paintLook);
    DrawScanBadge(page, l.badge, p, r);
    DrawCopy(page, l.copy, c, p);
    if (!l.tagline.empty()) DrawTaglineBand(page, l.tagline, c, p, r);
    DrawFooter(page, kFooter, p, r, number, count);
    return page;
}

}  // namespace

cv::Mat DrawCataloguePage(const PageContent& content, int pageNumber, int pageCount) {
    return DrawPage(content, pageNumber, pageCount, SeedOf(content.car.model));
}

cv::Mat DrawExtraPage(int index) {
    cv::RNG r(SeedOf("extra") + static_cast<uint64_t>(index) * 7919);
    static const char* styles[] = {"hatchback", "mpv", "suv", "sedan", "sports"};
    PageContent c;
    CarSpec& car = c.car;
    car.model = "Extra" + std::to_string(index);
    car.displayName = "Concept " + std::to_string(index);
    car.typeLine = "Study Model";
    car.bodyStyle = styles[Draw(r, 0, 5)];
    car.lengthMm = Draw(r, 3700, 4900);
    car.widthMm = Draw(r, 1650, 1950);
    car.heightMm = Draw(r, 1380, 1880);
    car.wheelbaseMm = car.lengthMm * Draw(r, 58, 64) / 100;
    car.tagline = "A study in form number " + std::to_string(index) + ".";
    c.price = "Study " + std::to_string(Draw(r, 100, 999));
    const int kw = Draw(r, 60, 240);
    const int nm = Draw(r, 110, 430);
    const int sprint = Draw(r, 55, 140);
    const int top = Draw(r, 160, 280);
    const int fuel = Draw(r, 40, 95);
    const int kg = Draw(r, 900, 2100);
    c.spec = {
        {"Engine", "Type", std::to_string(Draw(r, 10, 30)) + " kW study drive"},
        {"Power", "Maximum power", std::to_string(kw) + " kW"},
        {"Torque", "Maximum torque", std::to_string(nm) + " Nm"},
        {"Performance", "0-100 km/h", std::to_string(sprint / 10) + "." + std::to_string(sprint % 10) + " s"},
        {"Performance", "Top speed", std::to_string(top) + " km/h"},
        {"Fuel Economy", "Combined",
         std::to_string(fuel / 10) + "." + std::to_string(fuel % 10) + " L/100 km"},
        {"Weight", "Kerb weight", std::to_string(kg) + " kg"},
        {"Seating", "Seats", std::to_string(Draw(r, 2, 8))},
        {"Brakes", "Front", "ventilated discs, " + std::to_string(Draw(r, 250, 340)) + " mm"},
        {"Wheels and Tyres", "Wheels", std::to_string(Draw(r, 15, 21)) + "-inch alloy"}};
    const int paints = Draw(r, 3, 8);
    for (int i = 0; i < paints; ++i) {
        const double hue = Draw(r, 0.0, 180.0);
        const double value = Draw(r, 40.0, 250.0);
        const bool twoTone = Draw(r, 0, 5) == 0;
        c.swatches.push_back({"Study Paint " + std::to_string(i + 1), Hsv(hue, 160, value), twoTone});
    }
    return DrawPage(c, index + 1, 0, SeedOf(car.model));
}

}  // namespace ardeno::pagegen
