// Full-screen backgrounds at the 1920x1080 reference size, computed per pixel in floating point
// and dithered so that the long dark gradients show no bands: the main menu's graphite backdrop
// with its spotlight, light streaks and horizon line. No text: the screens set their own.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "raster.h"

namespace ardeno::uiart {

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

float Smooth(float edge0, float edge1, float v) {
    float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Gauss(float distance, float sigma) {
    return std::exp(-0.5f * distance * distance / (sigma * sigma));
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void AddLight(Color& c, Color light, float amount) {
    c.r += light.r * amount;
    c.g += light.g * amount;
    c.b += light.b * amount;
}

// A soft diagonal band of light: `offset` moves it across, `centre` and `length` place and fade
// it along its own direction.
struct Streak {
    float offset, sigma, intensity, centre, length;
    bool warm;
};

constexpr float kStreakAngle = -0.42f;  // radians: rising to the right
constexpr Streak kStreaks[] = {
    {-560, 70, 0.022f, 420, 700, false},   {-420, 5, 0.030f, 360, 480, false},
    {-330, 1.4f, 0.055f, 300, 420, false}, {-250, 1.0f, 0.050f, 520, 300, true},
    {150, 90, 0.018f, -150, 800, false},   {330, 2.0f, 0.045f, -300, 460, true},
    {430, 26, 0.020f, -340, 560, false},   {760, 1.2f, 0.045f, -460, 380, false},
};

constexpr float kHorizon = 712.0f;
constexpr float kCentreX = kWidth / 2.0f;

Color MenuPixel(float x, float y) {
    const Color top{0.090f, 0.098f, 0.114f}, bottom = kInk;
    Color c = Mix(top, bottom, Smooth(-0.1f, 1.0f, y / kHeight));

    // Spotlight from above, centred over the horizon.
    float sx = (x - kCentreX) / 780.0f, sy = (y - 430.0f) / 430.0f;
    AddLight(c, {0.95f, 0.97f, 1.0f}, 0.10f * std::exp(-1.4f * (sx * sx + sy * sy)));

    float dirx = std::cos(kStreakAngle), diry = std::sin(kStreakAngle);
    float rx = x - kCentreX, ry = y - kHorizon;
    float across = -rx * diry + ry * dirx, along = rx * dirx + ry * diry;
    float sky = Smooth(kHorizon - 20.0f, kHorizon - 220.0f, y);  // streaks stay above the horizon
    for (const Streak& s : kStreaks) {
        float light =
            sky * s.intensity * Gauss(across - s.offset, s.sigma) * Gauss(along - s.centre, s.length);
        AddLight(c, s.warm ? Mix(kWhite, kAccent, 0.6f) : kWhite, light);
    }

    // Below the horizon the floor falls away into black, with a faint reflection of the light.
    if (y > kHorizon) {
        float depth = (y - kHorizon) / (kHeight - kHorizon);
        float keep = 0.55f + 0.45f * std::exp(-depth * 5.0f);
        c = {c.r * keep, c.g * keep, c.b * keep};
        float fx = (x - kCentreX) / 620.0f;
        AddLight(c, kAccentDeep, 0.030f * std::exp(-fx * fx) * std::exp(-depth * 3.0f));
    }

    // Road edges: two hairlines running from the vanishing point to the bottom corners.
    for (float side : {-1.0f, 1.0f}) {
        float ex = side * 860.0f, ey = kHeight - kHorizon;
        float len = std::hypot(ex, ey);
        float t = std::clamp((rx * ex + ry * ey) / (len * len), 0.0f, 1.0f);
        float d = std::hypot(rx - ex * t, ry - ey * t);
        float fade = Smooth(0.02f, 0.45f, t) * (1.0f - 0.55f * t);
        AddLight(c, kMist, 0.11f * Gauss(d, 0.9f) * fade);
    }

    // The horizon: a bright hairline with an amber glow, fading out towards both sides.
    float hx = (x - kCentreX) / kCentreX;
    float reach = std::exp(-2.2f * hx * hx);
    float dy = y - kHorizon;
    AddLight(c, Mix(kWhite, kAccent, 0.35f), 0.85f * Gauss(dy, 0.75f) * reach);
    AddLight(c, kAccent, 0.16f * Gauss(dy, 7.0f) * reach);
    AddLight(c, kAccentDeep, 0.07f * Gauss(dy, 42.0f) * std::exp(-3.5f * hx * hx));
    if (dy < 0) AddLight(c, kAccentDeep, 0.035f * std::exp(dy / 140.0f) * std::exp(-1.6f * hx * hx));

    // Darker edges keep the eye in the middle.
    float vx = (x - kCentreX) / kCentreX, vy = (y - kHeight / 2.0f) / (kHeight / 2.0f);
    float vignette = 1.0f - 0.55f * Smooth(0.5f, 1.5f, std::sqrt(vx * vx + vy * vy));
    return {c.r * vignette, c.g * vignette, c.b * vignette};
}

template <typename Shade>
ImageData Opaque(Shade shade) {
    Raster raster(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color c = shade(x + 0.5f, y + 0.5f);
            raster.At(x, y) = {c.r, c.g, c.b, 1.0f};
        }
    }
    return raster.ToImage(true);
}

}  // namespace

std::vector<Artwork> BuildBackgrounds() {
    std::vector<Artwork> out;
    out.push_back({"Sprites/Backgrounds/Menu", Opaque(MenuPixel)});
    return out;
}

}  // namespace ardeno::uiart
