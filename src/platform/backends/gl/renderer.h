// The renderer: draws the world — the cameras' 3D views, then the canvases — into the current GL
// framebuffer (a window's) or into an offscreen image for screenshots. Needs a current OpenGL 3.3
// core context when created and used. This header carries no GL type, so the executable can hold
// a renderer without including GL.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/gl/frame_stats.h"
#include "platform/image_data.h"
#include "platform/world.h"

namespace ardeno::gl {

class Renderer {
public:
    // Builds the programs and bakes the font (the faces of <content root>/fonts, read and checked
    // through Fonts unless already loaded); nothing, with a one-line reason in *error, when either
    // fails.
    static std::unique_ptr<Renderer> Create(std::string* error);
    virtual ~Renderer() = default;

    // Draws into the framebuffer bound now, of the given size in pixels.
    virtual void DrawFrame(World& world, int width, int height) = 0;
    // Draws into the renderer's multisampled target and resolves it into the framebuffer bound now
    // (a window's, which then needs neither samples nor depth of its own).
    virtual void DrawResolved(World& world, int width, int height) = 0;
    // Draws into an offscreen target of the given size and reads it back, top row first.
    virtual bool RenderToImage(World& world, int width, int height, ImageData* out) = 0;
    virtual FrameStats LastStats() const = 0;
};

}  // namespace ardeno::gl
