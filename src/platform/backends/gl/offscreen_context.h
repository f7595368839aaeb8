// An OpenGL 3.3 core context (or, on request, an OpenGL ES 3.0 one) without any window, for
// headless screenshots: EGL on the surfaceless platform (Mesa's software rasteriser when there is
// no GPU), falling back to a small pbuffer on the default display. No X server is needed. The
// context is current on the creating thread until it is released there and made current on another.
#pragma once

#include <memory>
#include <string>

namespace ardeno::gl {

// Desktop: OpenGL 3.3 core. Es3: OpenGL ES 3.0, the API of phones, which the renderer also targets.
enum class ContextKind { Desktop, Es3 };

class OffscreenContext {
public:
    // Nothing, with a one-line reason in *error, when no such context can be made.
    static std::unique_ptr<OffscreenContext> Create(std::string* error,
                                                    ContextKind kind = ContextKind::Desktop);
    virtual ~OffscreenContext() = default;
    virtual bool MakeCurrent() = 0;
    // Leaves the context current on no thread, for another thread to make it current.
    virtual void Release() = 0;
};

}  // namespace ardeno::gl
