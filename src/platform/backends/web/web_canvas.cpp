// The WebGL 2 context and the canvas's drawing-buffer size.
#include "platform/backends/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace ardeno::web {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string* error) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into its own multisampled target and resolves it into the canvas by a
    // blit, which needs neither samples nor depth of its own but the target's format (RGBA8): the
    // canvas has alpha, and the page behind it is black, so a pixel shows as its colour.
    attributes.alpha = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        *error = "this browser offers no WebGL 2 on " + selector;
        return nullptr;
    }
    canvas->context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    canvas->UpdateGeometry();
    canvas->renderer_ = gl::Renderer::Create(error);
    if (!canvas->renderer_) return nullptr;
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::UpdateGeometry() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    ratio_ = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio_)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio_)));
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    }
    Screen::SetSize(width_, height_);
    // A point is a CSS pixel: the least sizes of controls and the drag threshold are in points.
    Screen::SetPixelsPerPoint(static_cast<float>(ratio_));
}

void WebCanvas::Present(World& world) {
    emscripten_webgl_make_context_current(context_);
    renderer_->DrawResolved(world, width_, height_);
}

}  // namespace ardeno::web
