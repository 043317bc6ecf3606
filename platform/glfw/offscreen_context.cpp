/*
 * Makes a GL context current without showing a window, trying EGL first and a hidden GLFW window
 * second. Each attempt records what it opened in the members as it goes, so the destructor can
 * release whatever exists, even after a failure half way. Describe runs only after a success,
 * because it asks the current context for its strings.
 */
#include "platform/glfw/offscreen_context.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/gl/gl_api.hpp"
#include "platform/glfw/glfw_error.hpp"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace platform::glfw {

#ifndef __EMSCRIPTEN__
namespace {
// Writes exactly four digits, the low 16 bits, from the highest down: 0x3001 gives "0x3001" and 1
// gives "0x0001".
std::string Hex(unsigned value) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out = "0x";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kDigits[(value >> shift) & 0xF];
  return out;
}
} // namespace
#endif

// The context is released from the thread before it is destroyed, and the display is terminated
// last. Both the EGL and the GLFW part may have work to do: EGL can open its display, fail to make
// a context and leave the window to take over.
OffscreenContext::~OffscreenContext() {
#ifndef __EMSCRIPTEN__
  if (eglDisplay_ != nullptr) {
    auto display = static_cast<EGLDisplay>(eglDisplay_);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglContext_ != nullptr)
      eglDestroyContext(display, static_cast<EGLContext>(eglContext_));
    eglTerminate(display);
  }
#endif
  if (window_ != nullptr)
    glfwDestroyWindow(window_);
  if (glfwStarted_)
    glfwTerminate();
}

// glGetString may return null, and building a string from null is undefined, hence the "?".
void OffscreenContext::Describe(const char* how) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  description_ =
      std::string(how) + ", " + (renderer ? renderer : "?") + ", " + (version ? version : "?");
}

bool OffscreenContext::Create(std::string& error) {
  std::string eglError;
  if (CreateEgl(eglError)) {
    Describe("EGL surfaceless");
    return true;
  }
  std::string windowError;
  if (CreateHiddenWindow(windowError)) {
    Describe("hidden GLFW window");
    return true;
  }
  error = "no off-screen GL context: EGL: " + eglError + "; GLFW: " + windowError;
  return false;
}

bool OffscreenContext::CreateEgl(std::string& error) {
#ifdef __EMSCRIPTEN__
  error = "not in a browser";
  return false;
#else
  // Asking with no display returns the client extensions, or null from a library that cannot
  // answer. This must come before eglGetPlatformDisplay, which may only be given a platform the
  // library lists.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (clientExtensions == nullptr ||
      std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
    error = "the EGL library has no surfaceless platform";
    return false;
  }
  EGLDisplay display =
      eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    error = "eglInitialize failed (" + Hex(static_cast<unsigned>(eglGetError())) + ")";
    return false;
  }
  // Kept before any context is tried, so the destructor terminates the display even if both
  // attempts fail.
  eglDisplay_ = display;
  // Desktop OpenGL 3.3 core first, OpenGL ES 3.0 (what the browser has) next.
  struct Attempt {
    EGLenum api;
    EGLint renderable;
    // Room for three name and value pairs and the closing EGL_NONE. The ES row needs two pairs, so
    // its list ends at the first EGL_NONE and the rest is filler.
    EGLint attributes[7];
  };
  const Attempt attempts[2] = {
      {EGL_OPENGL_API,
       EGL_OPENGL_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
      {EGL_OPENGL_ES_API,
       EGL_OPENGL_ES3_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE, 0, EGL_NONE}},
  };
  for (const Attempt& a : attempts) {
    // Chooses which API the following eglCreateContext makes a context for, so it has to come
    // first in each attempt.
    if (!eglBindAPI(a.api))
      continue;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       a.renderable,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
      config = nullptr; // a context without a config still renders into framebuffers
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, a.attributes);
    if (context == EGL_NO_CONTEXT)
      continue;
    // With no surface there is no default framebuffer to draw into; callers have to bind a
    // framebuffer of their own.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      eglContext_ = context;
      return true;
    }
    eglDestroyContext(display, context);
  }
  error = "no OpenGL 3.3 core or OpenGL ES 3.0 context (" +
          Hex(static_cast<unsigned>(eglGetError())) + ")";
  return false;
#endif
}

bool OffscreenContext::CreateHiddenWindow(std::string& error) {
  if (!glfwInit()) {
    error = GlfwError("glfwInit failed");
    return false;
  }
  // Set as soon as glfwInit succeeds, so glfwTerminate still runs when the window cannot be made.
  glfwStarted_ = true;
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  window_ = glfwCreateWindow(64, 64, "off-screen", nullptr, nullptr);
  if (window_ == nullptr) {
    error = GlfwError("glfwCreateWindow failed");
    return false;
  }
  glfwMakeContextCurrent(window_);
  return true;
}

} // namespace platform::glfw
