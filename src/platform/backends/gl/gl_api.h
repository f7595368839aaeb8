// The OpenGL entry points the renderer uses: the core profile header with prototypes, resolved by
// the vendor-neutral GL library at link time (the same calls serve a window's context and an
// offscreen one). Only the renderer's own files include this.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
