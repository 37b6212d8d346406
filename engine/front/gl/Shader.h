#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/front/gl/Gl.h"

namespace hd::front {

class Shader {
 public:
  // Null and `error` (with the compiler's words) when it does not compile or link.
  static std::unique_ptr<Shader> build(const std::string& name, const char* vertex, const char* fragment,
                                       std::string& error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void use() const { glUseProgram(program_); }
  [[nodiscard]] GLint uniform(const char* name);

 private:
  Shader() = default;
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace hd::front
