#pragma once
// A GL context with no visible window, for screenshots, tests and benchmarks: EGL without any
// display server (Mesa's surfaceless platform) where it exists, else a hidden GLFW window on
// the display there is (an X server or Xvfb).
#include <string>

struct GLFWwindow;

namespace platform::glfw {

class OffscreenContext {
public:
  OffscreenContext() = default;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  ~OffscreenContext();

  // Makes the context current; false with `error` saying what each way reported.
  bool Create(std::string& error);
  // "EGL surfaceless" or "hidden GLFW window", and the GL renderer's name.
  const std::string& description() const { return description_; }

private:
  bool CreateEgl(std::string& error);
  bool CreateHiddenWindow(std::string& error);
  void Describe(const char* how);

#ifndef __EMSCRIPTEN__
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
#endif
  GLFWwindow* window_ = nullptr;
  bool glfwStarted_ = false;
  std::string description_;
};

} // namespace platform::glfw
