#pragma once
// The last GLFW error's text. The browser's GLFW (Emscripten's, an older API) keeps none.
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace platform::glfw {

inline std::string GlfwError(const char* fallback) {
#if GLFW_VERSION_MAJOR > 3 || (GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR >= 3)
  const char* description = nullptr;
  glfwGetError(&description);
  if (description != nullptr)
    return description;
#endif
  return fallback;
}

} // namespace platform::glfw
