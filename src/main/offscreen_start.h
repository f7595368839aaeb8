// The offscreen renderer of a headless run. When the run is known to take screenshots, the whole
// renderer (EGL context, programs, font atlas) is made at start-up by Begin, while the content
// check runs on its worker; otherwise on the first screenshot. Either way on the runtime's own
// thread, the one that draws: programs compiled on another thread came out a few pixels
// different under the software rasteriser.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"

namespace ardeno {

class OffscreenStart {
public:
    OffscreenStart() = default;
    ~OffscreenStart();
    OffscreenStart(const OffscreenStart&) = delete;
    OffscreenStart& operator=(const OffscreenStart&) = delete;

    // Makes the context and the renderer now (once); a failure waits for the first screenshot.
    void Begin();
    // The renderer, its context current on this thread (made here if Begin was not called);
    // nothing, with the one-line reason in *error, when it cannot be made.
    gl::Renderer* Renderer(std::string* error);

private:
    bool begun_ = false;
    std::unique_ptr<gl::OffscreenContext> context_;
    std::unique_ptr<gl::Renderer> renderer_;
    std::string error_;
};

}  // namespace ardeno
