/*
 * Builds GL programs from a vertex and a fragment source, putting the version line that suits the
 * running context in front of each. Build sends both stages through Compile, links them, and
 * replaces the held program last, so a failed build leaves the earlier one in use. Everything
 * here, the destructor included, needs the GL context to be current.
 */
#include "platform/gl/shader_program.hpp"

#include <cstring>
#include <vector>

namespace platform::gl {

bool IsEsContext() {
  // The string is null when no context is current; that case counts as desktop.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::strstr(version, "OpenGL ES") != nullptr;
}

const char* ShaderPreamble() {
  static const char* const kDesktop = "#version 330 core\n";
  // ES fragment shaders have no default float precision, so it is set here for both stages.
  static const char* const kEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return IsEsContext() ? kEs : kDesktop;
}

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so the text ends properly even when GL reports a length of 0
  // and writes nothing.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source, const char* defines, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  // The order matters: #version must come before everything else, and the defines must precede the
  // code that tests them.
  const char* parts[3] = {ShaderPreamble(), defines, source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader object, so it is read before the delete.
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0)
    glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error, const char* defines) {
  std::string stageError;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, stageError);
  if (vs == 0) {
    error = std::string("shader '") + name + "': vertex stage: " + stageError;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, stageError);
  if (fs == 0) {
    glDeleteShader(vs);
    error = std::string("shader '") + name + "': fragment stage: " + stageError;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, a shader is only marked for deletion; it goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string("shader '") + name + "': link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations fetched from the old program don't carry over; callers must ask for them
  // again.
  if (program_ != 0)
    glDeleteProgram(program_);
  program_ = program;
  return true;
}

} // namespace platform::gl
