#pragma once
// A linked GLSL 330 program with its uniform locations looked up once.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Math.h"
#include "platform/render/GlHandle.h"

namespace hush {

class ShaderProgram {
 public:
  /// Compiles and links; false with the compiler's message in `error`. `defines` lines
  /// ("#define SHADOWS 1\n") go right after the version line of both stages.
  bool Build(std::string_view vertex, std::string_view fragment, std::string& error,
             std::string_view defines = {});
  /// Reads `<dir>/<vertex>.vert` and `<dir>/<fragment>.frag` and builds them.
  bool Load(const std::string& dir, const std::string& vertex, const std::string& fragment,
            std::string& error, std::string_view defines = {});
  bool valid() const { return static_cast<bool>(program_); }
  void Use() const;
  /// Location of a uniform, -1 when the program lacks it (looked up once).
  int Location(const char* name);

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vec2& v);
  void Set(const char* name, const Vec3& v);
  void Set(const char* name, const Vec4& v);
  void Set(const char* name, const Mat4& v);

 private:
  // Looked up by const char* without building a std::string (no allocation per frame).
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  GlHandle program_;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> locations_;
};

}  // namespace hush
