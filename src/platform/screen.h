// The screen (window or offscreen target) size in pixels and its density, set by the backend.
#pragma once

namespace ardeno {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // for backends; sizes below 1 are taken as 1
    // Taller than wide.
    static bool IsPortrait() { return Height() > Width(); }
    // Pixels per point (a point is the platform's device-independent unit: a window coordinate on
    // the desktop, a CSS pixel in a browser); 1 headless.
    static float PixelsPerPoint();
    static void SetPixelsPerPoint(float pixels);  // for backends; values that are not positive are taken as 1
};

}  // namespace ardeno
