/*
 * Builds GL programs from vertex and fragment source and sets their uniforms. Load reads the two
 * files and passes them to Build, which adapts the version line, inserts the defines, compiles
 * both stages and links them. After a successful build, Use makes the program current, and the Set
 * overloads write to it through a cache of uniform locations that each successful build empties.
 */
#include "platform/render/ShaderProgram.h"

#include <fstream>
#include <sstream>

#include "platform/base/TextFile.h"
#include "platform/render/Gl.h"

namespace hush {

namespace {

// The version line this context compiles: the shaders are written once for GL 3.3 core and
// run unchanged on GLES 3.0 / WebGL 2, which needs its own version line and precisions.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kVersionLine =
    "#version 300 es\n#define HUSH_GLES 1\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp sampler2DShadow;\nprecision highp sampler3D;\n"
    "precision highp samplerCube;\nprecision highp sampler2DArray;\n";
#else
// Empty means the source keeps its own version line.
constexpr std::string_view kVersionLine = "";
#endif

// The source with `defines` inserted after its #version line (replaced by this context's own
// when it has one).
std::string WithDefines(std::string_view src, std::string_view defines) {
  std::string s(src);
  if (defines.empty() && kVersionLine.empty()) return s;
  const size_t v = s.find("#version");
  const size_t eol = v == std::string::npos ? std::string::npos : s.find('\n', v);
  // Without a complete version line there is no place to insert after, so everything goes in
  // front.
  if (eol == std::string::npos) return std::string(kVersionLine) + std::string(defines) + s;
  if (!kVersionLine.empty()) {
    // Replaces the line with its newline: for "#version 330 core" at position 0 the newline is at
    // 17, so 18 characters go. The new text ends in a newline itself, so the defines start on a
    // fresh line.
    s.replace(v, eol + 1 - v, kVersionLine);
    s.insert(v + kVersionLine.size(), defines);
    return s;
  }
  s.insert(eol + 1, defines);
  return s;
}

// Returns an empty handle on failure, which Build tests for, with the stage's name and the
// driver's log in error. A log longer than the buffer is cut off.
GlHandle Compile(GLenum stage, const std::string& src, std::string& error) {
  GlHandle sh(GlKind::Shader, glCreateShader(stage));
  const char* p = src.c_str();
  glShaderSource(sh.id(), 1, &p, nullptr);
  glCompileShader(sh.id());
  GLint ok = 0;
  glGetShaderiv(sh.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(sh.id(), sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    return {};
  }
  return sh;
}

}  // namespace

// The new program stays in a local until it has linked, so a failed rebuild keeps the previous
// program and its cached locations.
bool ShaderProgram::Build(std::string_view vertex, std::string_view fragment, std::string& error,
                          std::string_view defines) {
  GlHandle vs = Compile(GL_VERTEX_SHADER, WithDefines(vertex, defines), error);
  if (!vs) return false;
  GlHandle fs = Compile(GL_FRAGMENT_SHADER, WithDefines(fragment, defines), error);
  if (!fs) return false;
  GlHandle prog(GlKind::Program, glCreateProgram());
  glAttachShader(prog.id(), vs.id());
  glAttachShader(prog.id(), fs.id());
  // Fixed attribute slots shared by every vertex layout of the renderer.
  glBindAttribLocation(prog.id(), 0, "aPosition");
  glBindAttribLocation(prog.id(), 1, "aNormal");
  glBindAttribLocation(prog.id(), 2, "aUv");
  glBindAttribLocation(prog.id(), 3, "aColor");
  // Attribute slots take effect at link time, so the bindings above must come first.
  glLinkProgram(prog.id());
  GLint ok = 0;
  glGetProgramiv(prog.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(prog.id(), sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    return false;
  }
  program_ = std::move(prog);
  // Locations belong to one linked program; old ones could point at other uniforms in the new one.
  locations_.clear();
  return true;
}

bool ShaderProgram::Load(const std::string& dir, const std::string& vertex,
                         const std::string& fragment, std::string& error,
                         std::string_view defines) {
  std::string vs, fs;
  if (!ReadTextFile(dir + "/" + vertex + ".vert", vs) ||
      !ReadTextFile(dir + "/" + fragment + ".frag", fs)) {
    error = "cannot read shader " + dir + "/" + vertex + ".vert or " + fragment + ".frag";
    return false;
  }
  if (!Build(vs, fs, error, defines)) {
    // The fragment name labels the whole pair, so it also precedes errors from the vertex stage.
    error = fragment + ": " + error;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const {
  glUseProgram(program_.id());
}

// A result of -1 is cached too, so a uniform the program lacks is asked for once. A std::string is
// built only when a name is first stored.
int ShaderProgram::Location(const char* name) {
  auto it = locations_.find(std::string_view(name));
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(program_.id(), name);
  locations_.emplace(name, loc);
  return loc;
}

// glUniform calls write to the program in use, so call Use first. GL ignores location -1, which
// lets callers set uniforms that a variant of the shader does not have.
void ShaderProgram::Set(const char* n, int v) {
  glUniform1i(Location(n), v);
}
void ShaderProgram::Set(const char* n, float v) {
  glUniform1f(Location(n), v);
}
void ShaderProgram::Set(const char* n, const Vec2& v) {
  glUniform2fv(Location(n), 1, &v[0]);
}
void ShaderProgram::Set(const char* n, const Vec3& v) {
  glUniform3fv(Location(n), 1, &v[0]);
}
void ShaderProgram::Set(const char* n, const Vec4& v) {
  glUniform4fv(Location(n), 1, &v[0]);
}
void ShaderProgram::Set(const char* n, const Mat4& v) {
  // GL_FALSE because glm already stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(n), 1, GL_FALSE, &v[0][0]);
}

}  // namespace hush
