// The camera feed: the latest camera picture the AR tracker saw, for the renderer to draw behind
// the 3D view of a camera whose clear mode is CameraImage, and the lens it was taken with.
// Written by the camera tracker on the main thread, read by the renderer and CameraFeedFit.
// The renderer draws the picture to cover the viewport (scaled to fill, centred, the overflow
// cropped) and uploads it again only when Version() changed. A picture is either bytes or held by
// the camera's backend, which then uploads it itself. Holds no imaging library's types.
#pragma once

#include <cstdint>

#include "platform/camera_image.h"
#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

class Camera;

class CameraFeed {
public:
    // Fills the texture bound to the renderer's 2D target with the held picture, top row first.
    using HeldUpload = void (*)();

    // Copies the picture (Bgr8, Grey8 or Rgba8, top row first), estimates its light and bumps the
    // version.
    static void Publish(const ImageView& picture, float horizontalFovDegrees);
    // Publishes a picture whose bytes stay with the camera's backend (a browser's video frame,
    // which the graphics context takes as it is): its size, its light (as LightFromPicture gives
    // it) and how to upload it; bumps the version.
    static void PublishHeld(int width, int height, Vector3 light, HeldUpload upload,
                            float horizontalFovDegrees);
    // Drops the picture (the camera stopped); bumps the version.
    static void Clear();

    static bool HasPicture();
    static int Width();
    static int Height();
    // The latest picture's bytes, tightly packed; empty when there is none or it is held.
    static const OwnedImage& Picture();
    // The held picture's upload; null for a picture of bytes.
    static HeldUpload Held();
    // The environment light's factors for the latest picture (1, 1, 1 without one).
    static Vector3 Light();
    // Changes with every Publish and Clear; 0 before the first.
    static uint64_t Version();
    static float HorizontalFovDegrees();

    // The vertical field of view of the part of the picture that covers a viewport of this
    // aspect (width / height): what a camera needs so that 3D content lines up with the picture.
    static float CoveredVerticalFovDegrees(float viewportAspect);
};

// On a camera: while the feed holds a picture, keeps the camera's vertical field of view equal to
// the part of the picture the renderer shows, so that poses reported in the picture's camera
// frame land on the page. Leaves the camera alone when there is no picture.
class CameraFeedFit : public Behaviour {
    ARDENO_BEHAVIOUR(CameraFeedFit, Behaviour)
public:
    static void Describe(TypeBuilder<CameraFeedFit>&) {}

protected:
    void OnAfterUpdate() override;
};

}  // namespace ardeno
