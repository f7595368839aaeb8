// The screen (window or offscreen target) size in pixels, its density and its safe area (the part
// no notch, rounded corner or home bar covers), set by the backend.
#pragma once

namespace ardeno {

// Distances in pixels from each edge of the screen to its safe area.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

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
    // The safe area's insets; none unless the backend knows of a notch or home bar. Insets that are
    // negative are taken as 0, and insets that would leave less than a pixel across are ignored.
    static ScreenInsets SafeInsets();
    static void SetSafeInsets(ScreenInsets insets);  // for backends
};

}  // namespace ardeno
