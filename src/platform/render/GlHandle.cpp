/*
 * Makes and deletes OpenGL object names, a switch on the kind picking the matching call in each
 * direction. The destructor and the move assignment in the header both go through Reset, so the
 * stored kind has to match the name it was made with. Both directions need a current GL context.
 */
#include "platform/render/GlHandle.h"

#include "platform/render/Gl.h"

namespace hush {

GlHandle GlHandle::Create(GlKind kind) {
  GLuint id = 0;
  switch (kind) {
    case GlKind::Buffer:
      glGenBuffers(1, &id);
      break;
    case GlKind::VertexArray:
      glGenVertexArrays(1, &id);
      break;
    case GlKind::Texture:
      glGenTextures(1, &id);
      break;
    case GlKind::Framebuffer:
      glGenFramebuffers(1, &id);
      break;
    case GlKind::Renderbuffer:
      glGenRenderbuffers(1, &id);
      break;
    case GlKind::Program:
      id = glCreateProgram();
      break;
    case GlKind::Shader:
      break;  // needs a stage: made by the shader compiler
  }
  return GlHandle(kind, id);
}

void GlHandle::Reset() {
  // An empty or moved-from handle has id 0, so resetting it makes no GL call.
  if (!id_) return;
  const GLuint id = id_;
  id_ = 0;
  switch (kind_) {
    case GlKind::Buffer:
      glDeleteBuffers(1, &id);
      break;
    case GlKind::VertexArray:
      glDeleteVertexArrays(1, &id);
      break;
    case GlKind::Texture:
      glDeleteTextures(1, &id);
      break;
    case GlKind::Framebuffer:
      glDeleteFramebuffers(1, &id);
      break;
    case GlKind::Renderbuffer:
      glDeleteRenderbuffers(1, &id);
      break;
    case GlKind::Program:
      glDeleteProgram(id);
      break;
    case GlKind::Shader:
      glDeleteShader(id);
      break;
  }
}

}  // namespace hush
