// The screen (window or offscreen target) size in pixels, set by the backend.
#pragma once

namespace ardeno {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // for backends; sizes below 1 are taken as 1
};

}  // namespace ardeno
