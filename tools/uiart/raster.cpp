// Floating-point RGBA images: compositing, blur and dithered quantisation (see raster.h).
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ardeno::uiart {

namespace {

// Deterministic per-pixel noise in [0, 1) (integer hash, no global state).
float Noise(uint32_t x, uint32_t y, uint32_t channel) {
    // Unsigned arithmetic wraps by definition, so the same pixel and channel give the same noise
    // on every run.
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ channel * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeping 24 bits lets the float hold the integer exactly, and the largest result stays just
    // below 1.
    return float(h >> 8) / float(1u << 24);
}

uint8_t Quantise(float v, float offset) {
    // An offset of 0.5 rounds to nearest. A noise offset rounds up in proportion to the fraction:
    // 100.25 becomes 101 for about a quarter of the pixels.
    float q = std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + offset);
    // 255 plus an offset close to 1 can round to 256 in float, which would not fit the byte.
    return uint8_t(std::clamp(q, 0.0f, 255.0f));
}

}  // namespace

Raster::Raster(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}

void Raster::Over(const Raster& top, int dx, int dy) {
    for (int y = 0; y < top.height_; ++y) {
        int ty = y + dy;
        // Parts that fall outside are skipped, so negative or oversized shifts are allowed.
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < top.width_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const Pixel& s = top.At(x, y);
            Pixel& d = At(tx, ty);
            float k = 1.0f - s.a;
            // Colour is already multiplied by alpha, so only the lower pixel is scaled: alpha 0.5
            // over an opaque pixel gives 0.5 + 1 * 0.5 = 1.
            d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
    }
}

Raster Raster::Silhouette(Color color, float opacity) const {
    Raster out(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        float a = pixels_[i].a * opacity;
        // The colour arrives straight and is premultiplied here; coverage 0.5 at opacity 0.7
        // stores alpha 0.35.
        out.pixels_[i] = {color.r * a, color.g * a, color.b * a, a};
    }
    return out;
}

void Raster::BoxPass(int radius, bool horizontal) {
    int length = horizontal ? width_ : height_;
    int lines = horizontal ? height_ : width_;
    std::vector<Pixel> line(length);
    // The divisor stays the full window width even at the borders, so edges fade towards
    // transparent.
    float norm = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> Pixel& { return horizontal ? At(i, l) : At(l, i); };
        // Results overwrite the image in place, while the sliding sum still has to subtract
        // original values, hence the copy.
        for (int i = 0; i < length; ++i) line[i] = at(i);
        Pixel sum;
        auto add = [&](int i, float sign) {
            if (i < 0 || i >= length) return;  // transparent outside the image
            sum.r += sign * line[i].r;
            sum.g += sign * line[i].g;
            sum.b += sign * line[i].b;
            sum.a += sign * line[i].a;
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1.0f);
        for (int i = 0; i < length; ++i) {
            at(i) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
            // Dropping the oldest sample and adding the next moves the window to i + 1, so the
            // cost per pixel does not grow with the radius.
            add(i - radius, -1.0f);
            add(i + radius + 1, 1.0f);
        }
    }
}

void Raster::Blur(int radius) {
    if (radius <= 0) return;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(radius, true);
        BoxPass(radius, false);
    }
}

ImageData Raster::ToImage(bool dither) const {
    ImageData image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = At(x, y);
            float a = std::clamp(p.a, 0.0f, 1.0f);
            // Undoes the premultiplication; fully transparent pixels have no colour to recover and
            // must not divide by zero.
            float inv = a > 0.0f ? 1.0f / a : 0.0f;
            float straight[3] = {p.r * inv, p.g * inv, p.b * inv};
            uint8_t* out = &image.rgba[(size_t(y) * width_ + x) * 4];
            for (int c = 0; c < 3; ++c) {
                float offset = dither ? Noise(x, y, c) : 0.5f;
                out[c] = a > 0.0f ? Quantise(straight[c], offset) : 0;
            }
            out[3] = Quantise(a, dither ? Noise(x, y, 3) : 0.5f);
            // Alpha can round down to 0 while colour remains, so the colour is cleared too.
            if (out[3] == 0) out[0] = out[1] = out[2] = 0;
        }
    }
    return image;
}

}  // namespace ardeno::uiart
