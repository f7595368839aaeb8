// The desktop window: a resizable, high-DPI aware SDL window titled "Ardeno Catalogue" with an
// OpenGL 3.3 core context (vsync where the driver allows), the renderer drawing into it, and the
// input mapping of its events. Tracks whether the window can be seen (minimised or hidden
// windows pause the real-time loop). Opening fails cleanly when there is no display.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/backends/gl/renderer.h"
#include "platform/backends/sdl/desktop_input.h"
#include "platform/world.h"

namespace ardeno::sdl {

class DesktopWindow {
public:
    // `beforeRenderer` (when given) runs once the context is current and before the renderer is
    // made from the loaded font faces: a caller that loads them meanwhile waits there, and a false
    // answer fails the opening (the caller has the reason).
    static std::unique_ptr<DesktopWindow> Open(int width, int height, std::string* error,
                                               const std::function<bool()>& beforeRenderer = {});
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the pending events: window state, and the input mapping's events. Sets the
    // engine's screen size from the drawable size.
    void PollEvents();
    // Blocks until an event arrives or the timeout passes (for a paused loop).
    void WaitEvents(int milliseconds);
    bool Visible() const { return visible_; }
    DesktopInput& Input() { return input_; }

    // Draws the world and shows it.
    void Present(World& world);
    // Draws the world offscreen at the drawable size and reads it back.
    bool Capture(World& world, ImageData* out, std::string* error);
    gl::Renderer& Renderer() { return *renderer_; }

private:
    DesktopWindow() = default;
    void Handle(const SDL_Event& event);
    void UpdateGeometry();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::Renderer> renderer_;
    DesktopInput input_;
    bool visible_ = true;
    int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace ardeno::sdl
