// The screen size in pixels and its density, as the backend reports them.
#include "platform/screen.h"

namespace ardeno {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gPixelsPerPoint = 1.0f;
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

}  // namespace ardeno
