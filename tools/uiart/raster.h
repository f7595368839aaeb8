// Floating-point RGBA images for the artwork: premultiplied pixels, "over" compositing, a box
// blur for soft shadows and glows, and dithered conversion to 8-bit straight-alpha ImageData.
// Used by every artwork builder; it draws nothing itself and never touches files.
#pragma once

#include <vector>

#include "palette.h"
#include "platform/image_data.h"

namespace ardeno::uiart {

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

class Raster {
public:
    Raster(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    // Composites `top` over this image, shifted by (dx, dy) pixels.
    void Over(const Raster& top, int dx = 0, int dy = 0);
    // Keeps only the coverage of this image, recoloured to `color` and scaled by `opacity`.
    Raster Silhouette(Color color, float opacity) const;
    // Three passes of a box blur of the given radius: close to a Gaussian of sigma ~ radius.
    void Blur(int radius);
    // Straight-alpha 8-bit image; `dither` adds seeded sub-LSB noise that hides gradient bands.
    ImageData ToImage(bool dither) const;

private:
    void BoxPass(int radius, bool horizontal);

    int width_, height_;
    std::vector<Pixel> pixels_;
};

}  // namespace ardeno::uiart
