// The multisampled frame's resolve: a kept program that averages the four samples of each pixel
// into the framebuffer bound for drawing. It does what glBlitFramebuffer's resolve does, the same
// sums in the same order; under a software rasteriser the blit compiles its own shaders afresh in
// every process, while this program is built once and comes from the driver's shader cache.
#pragma once

#include "platform/backends/gl/gl_program.h"

namespace ardeno::gl {

class MsaaResolve {
public:
    static constexpr int kSamples = 4;

    bool Init();
    ~MsaaResolve();
    // Draws the resolved frame of `samples` (a 2D multisample texture) over the viewport
    // (0, 0, width, height) of the draw framebuffer.
    void Draw(GLuint samples, int width, int height);

private:
    Program program_;
    GLuint vao_ = 0;
};

}  // namespace ardeno::gl
