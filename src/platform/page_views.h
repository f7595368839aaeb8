// Synthetic camera views of a page, for the tests, the benchmarks and the demo video: the page
// under a chosen perspective over a photo-like background (desk, cloth, clutter, other printed
// pages), with blur, noise, gain and gamma, JPEG, and a hand over part of it. The true corners come
// back with the image. Deterministic for a given spec. Never used by the app itself.
#pragma once

#include <cstdint>

#include "platform/camera_image.h"
#include "platform/page_recogniser.h"

namespace ardeno {

enum class ViewBackground { Desk = 0, Cloth = 1, Clutter = 2, PrintedPage = 3 };

struct PageViewSpec {
    int width = 640;
    int height = 480;
    double tiltDegrees = 0;      // page normal against the optical axis
    double tiltAxisDegrees = 0;  // direction of the tilt axis in the page plane
    double rollDegrees = 0;
    double heightShare = 0.8;       // page height / frame height when seen square on
    double shiftX = 0, shiftY = 0;  // page centre offset, in frame widths / heights
    double fovDegrees = 60;
    ViewBackground background = ViewBackground::Desk;
    uint64_t seed = 1;  // background, noise and hand shape
    double blurSigma = 0;
    double noiseSigma = 0;
    double gain = 1, offset = 0, gamma = 1;
    int jpegQuality = 0;   // 0: no JPEG round trip
    double handCover = 0;  // 0..1: how far a hand reaches over the page from its lower edge
};

struct PageView {
    OwnedImage image;     // BGR
    PageCorners corners;  // where the page's corners are (meaningless without a page)
};

// page: the page image (BGR or grey) or an empty image for a view with no page in it.
PageView RenderPageView(const OwnedImage& page, const PageViewSpec& spec);

// Just the background of a spec (what the camera sees when the page is gone), for videos.
OwnedImage RenderBackground(const PageViewSpec& spec);

}  // namespace ardeno
