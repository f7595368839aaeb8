// The light of a camera's picture for the 3D content drawn over it: the picture's mean colour in
// linear light, as a brightness against the middle grey a camera exposes for, and half of its
// tint. The renderer scales the environment light by it in a view whose background is the
// camera's picture (the AR view), so that the car sits in the room the camera sees.
#pragma once

#include "platform/camera_image.h"
#include "platform/maths.h"

namespace ardeno {

// The estimate is the mean of a grid of this many samples a side, not of every pixel.
constexpr int kLightSamplesPerSide = 64;

// Per channel factors for the environment light (1, 1, 1 for an empty picture); the brightness is
// held between 0.35 and 2 and the tint's channels within half of the mean's.
Vector3 LightFromPicture(const ImageView& picture);

}  // namespace ardeno
