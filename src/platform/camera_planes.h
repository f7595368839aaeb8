// A camera picture as a browser's video frame hands it over: a 4:2:0 luma plane with its chroma
// (two planes, or one of interleaved pairs) or RGBA rows. The recogniser reads the luma as its
// grey directly, and the picture's light comes from a grid of colour samples, so no RGB copy of
// the whole picture is ever made. Holds no browser's types.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera_image.h"
#include "platform/maths.h"

namespace ardeno {

enum class PlaneLayout { Yuv420, Nv12, Rgba };

struct CameraPlanes {
    PlaneLayout layout = PlaneLayout::Yuv420;
    int width = 0;
    int height = 0;
    // Yuv420: luma, blue and red chroma; Nv12: luma and the interleaved chroma; Rgba: the rows.
    const uint8_t* plane[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
    bool fullRange = false;  // luma 0 to 255 rather than video's 16 to 235
    bool bt709 = false;      // the BT.709 colour matrix rather than BT.601's
};

// The picture the recogniser reads: the RGBA rows, or the luma as grey (full range as it is,
// limited range stretched to full into grey, which is reused between pictures).
ImageView RecognisedPicture(const CameraPlanes& planes, std::vector<uint8_t>& grey);

// The picture's light, as LightFromPicture gives it for the same picture in RGB.
Vector3 PlanesLight(const CameraPlanes& planes);

}  // namespace ardeno
