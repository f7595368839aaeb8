// The OpenGL entry points the renderer uses: the core profile header with prototypes, resolved by
// the vendor-neutral GL library at link time (the same calls serve a window's context and an
// offscreen one). Only the renderer's own files include this.
// In the browser they are WebGL 2's, OpenGL ES 3.0: there the renderer resolves its multisampled
// frame by a blit (OpenGL ES 3.0 has no multisample textures), so the desktop's multisample texture
// calls are never reached and stand here only so the one code path compiles.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdlib>
#define GL_TEXTURE_2D_MULTISAMPLE 0x9100
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F  // desktop only: ES 3.0 filters across cube faces always
inline void glTexImage2DMultisample(GLenum, GLsizei, GLenum, GLsizei, GLsizei, GLboolean) {
    std::abort();
}
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
