// The thirteen tagline banners shown over the camera picture when a car is unlocked: the car's
// type line in amber between two short rules, its name in large tracked capitals and a tagline
// of its own, white, all on a soft dark shadow so that they read over bright or busy pictures.
// 1200x300, transparent; resource path "Taglines/Tagline_<Model>" by the model's enum name.
#include <algorithm>
#include <cctype>
#include <string>

#include "artwork.h"
#include "canvas.h"

namespace ardeno::uiart {

namespace {

struct Tagline {
    const char* model;  // enum name, builds the resource path
    const char* name;   // display name
    const char* type;   // type line
    const char* line;   // the tagline
};

constexpr Tagline kTaglines[] = {
    {"Tamo", "Tamo", "City Hatchback", "City life, well dressed."},
    {"Lunet", "Lunet", "Compact Hatchback", "Small in size, bright in spirit."},
    {"Vesko", "Vesko", "Family MPV", "Room for every story."},
    {"DorviPrestige", "Dorvi Prestige", "Premium Seven-Seat SUV", "Seven seats. One standard: first class."},
    {"Kesta", "Kesta", "Compact Crossover", "Compact in town, curious beyond it."},
    {"RimbaPrestige", "Rimba Prestige", "Premium MPV", "The lounge that travels."},
    {"Orla", "Orla", "Compact Sedan", "Quiet confidence, mile after mile."},
    {"OrlaHatchback", "Orla Hatchback", "Compact Hatchback", "All the poise, with room to spare."},
    {"Marlo", "Marlo", "Sport Sedan", "Precision, tailored for the road."},
    {"MarloHatchback", "Marlo Hatchback", "Sport Hatchback", "Sport sense, every day."},
    {"MarloR", "Marlo R", "Performance Hatchback", "Built for the line between."},
    {"Pavena", "Pavena", "Urban SUV", "The city, seen from higher ground."},
    {"Galdra", "Galdra", "Seven-Seat SUV", "Big journeys, all together."},
};

constexpr int kWidth = 1200, kHeight = 300;
constexpr double kCentre = kWidth / 2.0;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Sets `text` centred on the banner at `baseline` and fills it with the current source.
void Centred(cairo_t* cr, const std::string& text, double baseline, double tracking) {
    double width = TrackedWidth(cr, text, tracking);
    TrackedPath(cr, text, kCentre - width / 2, baseline, tracking);
    cairo_fill(cr);
}

Raster DrawText(const Tagline& tagline, const Fonts& fonts) {
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();

    std::string type = Upper(tagline.type);
    fonts.UseBold(cr, 26);
    double type_width = TrackedWidth(cr, type, 8);
    SetColor(cr, kAccent);
    Centred(cr, type, 64, 8);
    const double rule = 56, gap = 22, rule_y = 55;
    cairo_rectangle(cr, kCentre - type_width / 2 - gap - rule, rule_y - 1.5, rule, 3);
    cairo_rectangle(cr, kCentre + type_width / 2 + gap, rule_y - 1.5, rule, 3);
    cairo_fill(cr);

    // Long names shrink until they fit the banner with a margin.
    std::string name = Upper(tagline.name);
    double size = 118;
    fonts.UseBold(cr, size);
    double width = TrackedWidth(cr, name, size * 0.12);
    if (width > 1100) {
        size *= 1100 / width;
        fonts.UseBold(cr, size);
    }
    SetColor(cr, kWhite);
    Centred(cr, name, 178, size * 0.12);

    fonts.UseRegular(cr, 42);
    SetColor(cr, kWhite, 0.94f);
    Centred(cr, tagline.line, 246, 0.5);
    return canvas.ToRaster();
}

ImageData Banner(const Tagline& tagline, const Fonts& fonts) {
    Raster text = DrawText(tagline, fonts);
    Raster haze = text.Silhouette(kInk, 0.7f);
    haze.Blur(16);
    Raster shadow = text.Silhouette(kInk, 0.6f);
    shadow.Blur(4);
    Raster banner(kWidth, kHeight);
    banner.Over(haze);
    banner.Over(shadow, 0, 3);
    banner.Over(text);
    return banner.ToImage(false);
}

}  // namespace

std::vector<Artwork> BuildTaglines(const Fonts& fonts) {
    std::vector<Artwork> out;
    for (const Tagline& tagline : kTaglines)
        out.push_back({std::string("Taglines/Tagline_") + tagline.model, Banner(tagline, fonts)});
    return out;
}

}  // namespace ardeno::uiart
