// The WebGL 2 context and the canvas's drawing-buffer size.
#include "platform/backends/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace ardeno::web {

namespace {

// The safe area's insets in CSS pixels (left, right, top, bottom), read from the page's #safe-area
// element, whose padding follows env(safe-area-inset-*); none without it.
EM_JS(void, ardeno_web_safe_insets, (double* out), {
    const probe = document.getElementById("safe-area");
    const style = probe ? getComputedStyle(probe) : null;
    const sides = [ "paddingLeft", "paddingRight", "paddingTop", "paddingBottom" ];
    for (let i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
});

// The drawing buffer's pixels per CSS pixel: the device's ratio, but at most kMaxPixelRatio and
// within kPixelBudget pixels, never below one pixel a CSS pixel. A phone's ratio of 3 asks for
// 3.5 million pixels a frame, which a modest phone's GPU (or a software rasteriser) draws at a
// few frames a second; at 2 text stays sharp at arm's length.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kPixelBudget = 2.0e6;

double DrawingRatio(double device, double cssWidth, double cssHeight) {
    const double area = cssWidth * cssHeight;
    const double budget = area > 0 ? std::sqrt(kPixelBudget / area) : kMaxPixelRatio;
    return std::max(1.0, std::min({device, kMaxPixelRatio, budget}));
}

}  // namespace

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
    ratio_ = DrawingRatio(emscripten_get_device_pixel_ratio(), cssWidth, cssHeight);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio_)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio_)));
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(selector_.c_str(), width_, height_);
    }
    Screen::SetSize(width_, height_);
    // A point is a CSS pixel: the layout's least sizes and the drag threshold hold for a finger.
    Screen::SetPixelsPerPoint(static_cast<float>(ratio_));
    double insets[4];
    ardeno_web_safe_insets(insets);
    const auto pixels = [&](double css) { return static_cast<float>(css * ratio_); };
    Screen::SetSafeInsets({pixels(insets[0]), pixels(insets[1]), pixels(insets[2]), pixels(insets[3])});
}

void WebCanvas::Present(World& world) {
    emscripten_webgl_make_context_current(context_);
    renderer_->DrawResolved(world, width_, height_);
}

}  // namespace ardeno::web
