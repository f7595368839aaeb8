// Offline preview of generated models: a small software z-buffer rasteriser with simple
// lighting, used by `ardeno-cargen --preview` to eyeball shapes and catch holes. Back faces are
// culled outside (a wrong winding shows as a hole); inside a cabin they are drawn magenta on a
// bright green background, so winding errors and gaps stand out. Never touches the GLB files.
#pragma once

#include "model.h"
#include "png_writer.h"

namespace ardeno::cargen {

struct Camera {
    Vec3 eye, target;
    double fovYDegrees = 35;
};

enum class Backdrop { Studio, CabinHoleFinder };

// `uncovered`, when given, receives the number of supersamples that no triangle (not even glass)
// covered: for a cabin seen from the eye it must be zero, or the cabin has a hole.
Image Render(const Model& model, const Camera& camera, int width, int height, Backdrop backdrop,
             size_t* uncovered = nullptr);
// Pastes `tile` into `sheet` with its top-left corner at (x, y).
void Blit(Image& sheet, const Image& tile, int x, int y);

}  // namespace ardeno::cargen
