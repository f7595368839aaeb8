// The screen size in pixels, as the backend reports it.
#include "platform/screen.h"

namespace ardeno {

namespace {
int gWidth = 1280;
int gHeight = 720;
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

}  // namespace ardeno
