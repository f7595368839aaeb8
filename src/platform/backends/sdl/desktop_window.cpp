// SDL window, GL context and presentation.
#include "platform/backends/sdl/desktop_window.h"

#include "platform/backends/sdl/library_chatter.h"
#include "platform/screen.h"

namespace ardeno::sdl {

// Opens the window with its GL context and renderer, keeps the sizes up to date and shows frames.
// Opening goes in a fixed order: video subsystem, GL attributes, window, context, the caller's
// wait, then the renderer, which needs a current context. Afterwards window events change the
// visibility or the geometry, and other events go to the input mapping. The drawable size read
// here is shared by the input mapping, the engine's screen and the drawing.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(int width, int height, std::string* error,
                                                   const std::function<bool()>& beforeRenderer) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // With this and the next hint off, SDL makes no mouse events from fingers and no finger events
    // from the mouse, so one action does not arrive as two.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as the key SDLK_AC_BACK, which the input mapping takes as
    // escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    int initialised = -1;
    QuietenLibraryOutput("the display",
                         [&] { initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); });
    if (initialised != 0) {
        *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers;
    // unless one was asked for by name, that counts as having no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if (!SDL_getenv("SDL_VIDEODRIVER") && (chosen == "offscreen" || chosen == "dummy" || chosen == "evdev")) {
        *error = "no display (SDL found only its " + chosen + " video driver)";
        // No window object exists yet whose destructor would do this, so the subsystems are
        // released by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // From here on a failed return destroys w, and the destructor copes with a window, context or
    // renderer that was not made.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own multisampled target and resolves it into the window, which
    // needs neither samples nor depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    QuietenLibraryOutput("the window", [&] {
        w->window_ = SDL_CreateWindow("Ardeno Catalogue", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    });
    if (!w->window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->context_) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The result is not checked: where the driver refuses vsync, frames are shown without it.
    SDL_GL_SetSwapInterval(1);
    if (beforeRenderer && !beforeRenderer()) {
        *error = "the font faces were not loaded";
        return nullptr;
    }
    w->renderer_ = gl::Renderer::Create(error);
    if (!w->renderer_) return nullptr;
    // Sets the sizes before the first event, so the first frame already has them.
    w->UpdateGeometry();
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The renderer is released while its context is current, then the context, then the window it
    // was made for.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::UpdateGeometry() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    input_.SetGeometry(ww, wh, drawableWidth_, drawableHeight_);
    Screen::SetSize(drawableWidth_, drawableHeight_);
    // A window 800 points wide with a drawable of 1600 pixels gives 2 pixels per point; a width of
    // zero is divided as 1.
    Screen::SetPixelsPerPoint(static_cast<float>(drawableWidth_) / static_cast<float>(ww > 0 ? ww : 1));
}

void DesktopWindow::Handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                visible_ = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                visible_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateGeometry();
                break;
            default:
                break;
        }
        // Window events stop here. SDL_QUIT is an event type of its own and goes on to the input
        // mapping.
        return;
    }
    input_.Handle(e);
}

void DesktopWindow::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // The sizes are read again even when no size event came, so a change of the drawable alone is
    // picked up too.
    UpdateGeometry();
}

void DesktopWindow::WaitEvents(int milliseconds) {
    SDL_Event e;
    // The wait takes at most one event off the queue; PollEvents handles those that came with it.
    if (SDL_WaitEventTimeout(&e, milliseconds)) Handle(e);
    PollEvents();
}

void DesktopWindow::Present(World& world) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_->DrawResolved(world, drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(window_);
}

// The buffers are not swapped, so a capture does not present a new frame in the window.
bool DesktopWindow::Capture(World& world, ImageData* out, std::string* error) {
    SDL_GL_MakeCurrent(window_, context_);
    if (renderer_->RenderToImage(world, drawableWidth_, drawableHeight_, out)) return true;
    *error = "the frame cannot be read back";
    return false;
}

}  // namespace ardeno::sdl
