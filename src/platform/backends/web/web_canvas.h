// The browser's canvas: a WebGL 2 context on the page's canvas element, its drawing buffer kept at
// the element's size times the device's pixel ratio, capped at 2 and at two million pixels for the
// frame rate (checked every frame, so resizes and orientation changes follow), the safe area's insets of a
// notched screen passed on to the engine, and the renderer drawing into it.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/gl/renderer.h"
#include "platform/world.h"

namespace ardeno::web {

class WebCanvas {
public:
    // The canvas element named by a CSS selector ("#canvas"); nothing, with the reason in *error,
    // when the browser offers no WebGL 2 or the renderer cannot start.
    static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string* error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the element's size, the pixel ratio and the safe area; sets the engine's screen.
    void UpdateGeometry();
    // Draws the world into the canvas (the browser shows it when control returns to it).
    void Present(World& world);

    const std::string& Selector() const { return selector_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Drawing-buffer pixels per CSS pixel.
    double PixelRatio() const { return ratio_; }

private:
    WebCanvas() = default;

    std::string selector_;
    int context_ = 0;
    std::unique_ptr<gl::Renderer> renderer_;
    int width_ = 1, height_ = 1;
    double ratio_ = 1.0;
};

}  // namespace ardeno::web
