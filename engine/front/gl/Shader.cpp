/*
 * Turns a pair of GLSL sources into a linked program and looks up its uniforms by name. Both
 * stages are compiled with the shared preamble in front, then linked; a failure at any stage frees
 * what was made and returns null with the driver's log, prefixed by the shader's name and the
 * stage. The resulting object owns the program, so it must be destroyed while the GL context still
 * exists.
 */
#include "engine/front/gl/Shader.h"

#include <vector>

#include "engine/front/Shaders.h"

namespace hd::front {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* const parts[] = {shaders::kPreamble, source};
  // A null length array tells GL that both strings end in a zero byte; it joins them in this
  // order.
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed character is kept, so a driver that gives no log yields an empty string
    // rather than a read past the end.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::unique_ptr<Shader> Shader::build(const std::string& name, const char* vertex, const char* fragment,
                                      std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = name + " " + error;
    return nullptr;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = name + " " + error;
    return nullptr;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them for deletion and frees them together
  // with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = name + " link: " + log.data();
    glDeleteProgram(p);
    return nullptr;
  }
  auto shader = std::unique_ptr<Shader>(new Shader());
  shader->program_ = p;
  return shader;
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

// Asks the driver once per name and answers from the map afterwards. A name the program doesn't
// use gives -1, which is cached too; GL silently ignores uniform calls on that location.
GLint Shader::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace hd::front
