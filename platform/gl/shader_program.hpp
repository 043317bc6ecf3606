#pragma once
// A linked vertex + fragment program. Sources are written without a #version line: the
// preamble of the current context (desktop or ES) goes in front, so one source serves both.
#include <string>

#include "platform/gl/gl_api.hpp"

namespace platform::gl {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; on failure returns false and `error` names the stage and the log.
  // `defines` ("#define X 1\n" lines) go after the version line of both stages.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& error, const char* defines = "");
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint id() const { return program_; }

private:
  GLuint program_ = 0;
};

} // namespace platform::gl
