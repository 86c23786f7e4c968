#pragma once
// Owner of one OpenGL object name; deletes it when destroyed. Move-only. The GL context must
// outlive every handle (the RenderSystem frees its handles before its window).

#include <utility>

namespace hush {

enum class GlKind : unsigned char {
  Buffer,
  VertexArray,
  Texture,
  Framebuffer,
  Renderbuffer,
  Program,
  Shader
};

class GlHandle {
 public:
  GlHandle() = default;
  GlHandle(GlKind kind, unsigned id) : kind_(kind), id_(id) {}
  /// Creates a new object of `kind` (not for Program or Shader).
  static GlHandle Create(GlKind kind);
  ~GlHandle() { Reset(); }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  GlHandle(GlHandle&& o) noexcept : kind_(o.kind_), id_(std::exchange(o.id_, 0u)) {}
  GlHandle& operator=(GlHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      kind_ = o.kind_;
      id_ = std::exchange(o.id_, 0u);
    }
    return *this;
  }

  /// The GL name; 0 when empty.
  unsigned id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  /// Deletes the object now.
  void Reset();

 private:
  GlKind kind_ = GlKind::Buffer;
  unsigned id_ = 0;
};

}  // namespace hush
