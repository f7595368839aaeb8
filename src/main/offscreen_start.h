// The offscreen renderer of a headless run. When the run is known to take screenshots, its EGL
// context (the largest part of the renderer's start) is made on a worker thread while the content
// is checked; the programs, the font atlas and the render targets follow on the first screenshot,
// on the thread that asks (programs compiled on another thread came out a few pixels different
// under the software rasteriser). Without Begin, the context too is made then.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"

namespace ardeno {

class OffscreenStart {
public:
    OffscreenStart() = default;
    ~OffscreenStart();
    OffscreenStart(const OffscreenStart&) = delete;
    OffscreenStart& operator=(const OffscreenStart&) = delete;

    // Starts making the context on a worker thread.
    void Begin();
    // The renderer, its context current on this thread (made here if Begin was not called);
    // nothing, with the one-line reason in *error, when it cannot be made.
    gl::Renderer* Renderer(std::string* error);

private:
    void MakeRenderer();

    std::thread worker_;
    bool begun_ = false;
    std::unique_ptr<gl::OffscreenContext> context_;
    std::unique_ptr<gl::Renderer> renderer_;
    std::string error_;
};

}  // namespace ardeno
