#pragma once
// The OpenGL 3.3 core API through the generated loader. Include only in the renderer's own
// .cpp files: the header is large.

#include <glad/gl.h>
