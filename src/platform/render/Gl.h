#pragma once
// The OpenGL 3.3 core API through the generated loader, or OpenGL ES 3.0 (WebGL 2) in the
// browser build. Include only in the renderer's own .cpp files: the header is large.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <glad/gl.h>
#endif
