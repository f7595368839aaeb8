// The screen size in pixels, its density and its safe area, as the backend reports them.
#include "platform/screen.h"

#include <atomic>

namespace ardeno {

namespace {
// Atomic: a window that opens sets them while the start-up's content check, on another thread,
// builds objects that read them.
std::atomic<int> gWidth = 1280;
std::atomic<int> gHeight = 720;
std::atomic<float> gPixelsPerPoint = 1.0f;
ScreenInsets gInsets;

float NotNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}
}  // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}
void Screen::SetSize(int width, int height) {
    gWidth = width < 1 ? 1 : width;
    gHeight = height < 1 ? 1 : height;
}
float Screen::PixelsPerPoint() {
    return gPixelsPerPoint;
}
void Screen::SetPixelsPerPoint(float pixels) {
    gPixelsPerPoint = pixels > 0.0f ? pixels : 1.0f;
}

ScreenInsets Screen::SafeInsets() {
    // Checked against the size at reading, as the size and the insets are set apart.
    const ScreenInsets& i = gInsets;
    if (i.left + i.right >= static_cast<float>(gWidth.load()) - 1.0f ||
        i.top + i.bottom >= static_cast<float>(gHeight.load()) - 1.0f)
        return {};
    return i;
}
void Screen::SetSafeInsets(ScreenInsets insets) {
    gInsets = {NotNegative(insets.left), NotNegative(insets.right), NotNegative(insets.top),
               NotNegative(insets.bottom)};
}

}  // namespace ardeno
