// EGL set-up for offscreen rendering.
#include "platform/backends/gl/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace ardeno::gl {

namespace {

// Creates a windowless GL context through EGL and wraps it in an object that owns the display
// connection, surface and context. Create tries the surfaceless platform first and the default
// display with a pbuffer second, both through TryDisplay. That function initialises the display,
// binds the API, picks a configuration, creates the context and makes it current, undoing its work
// when a step fails. MakeCurrent and Release then let the context move between threads.
class EglContext final : public OffscreenContext {
public:
    EglContext(EGLDisplay display, EGLSurface surface, EGLContext context)
        : display_(display), surface_(surface), context_(context) {}
    ~EglContext() override {
        // The context is detached first, since EGL postpones destroying one that is still current.
        // Terminating the display comes last because the calls before it need it.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        eglTerminate(display_);
    }
    bool MakeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }
    void Release() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

private:
    EGLDisplay display_;
    EGLSurface surface_;
    EGLContext context_;
};

std::unique_ptr<OffscreenContext> TryDisplay(EGLDisplay display, bool surfaceless, ContextKind kind,
                                             std::string* error) {
    const bool es = kind == ContextKind::Es3;
    // Leaves *error alone, so the message already there reaches the caller.
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *error = "EGL does not initialise";
        return nullptr;
    }
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this has to come before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        *error = es ? "EGL has no OpenGL ES" : "EGL has no desktop OpenGL";
        eglTerminate(display);
        return nullptr;
    }
    // The colour sizes are minimums. A surface type of 0 asks for no surface support at all;
    // omitting the attribute would make EGL demand window support by default.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, hence the test of count as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        *error = "EGL offers no suitable configuration";
        eglTerminate(display);
        return nullptr;
    }
    const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint* contextAttributes = es ? esAttributes : desktopAttributes;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        *error = es ? "EGL cannot create an OpenGL ES 3.0 context"
                    : "EGL cannot create an OpenGL 3.3 core context";
        eglTerminate(display);
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        // The pbuffer exists to have something to make current, so 16 by 16 is enough.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    }
    // From here the wrapper owns all three handles, so the failure path below just returns and its
    // destructor cleans up. The earlier exits terminate the display by hand.
    auto result = std::make_unique<EglContext>(display, surface, context);
    if (!result->MakeCurrent()) {
        *error = "EGL cannot make the offscreen context current";
        return nullptr;
    }
    return result;
}

}  // namespace

// The message is set in advance and stays set on success, so *error means something only when the
// result is null.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error, ContextKind kind) {
    *error = "EGL has no display";
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point comes from an extension and is looked up at run time; without it the default
    // display is tried directly.
    if (getPlatformDisplay) {
        if (auto context =
                TryDisplay(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                           true, kind, error))
            return context;
    }
    // A failure here replaces the surfaceless attempt's message, unless there is no default
    // display, in which case the earlier one stands.
    return TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), false, kind, error);
}

}  // namespace ardeno::gl
