#pragma once
// The game's window: a GLFW window (540 x 960 portrait unless told otherwise, resizable to any
// shape) with the GL renderer attached to the engine. The mouse acts as a finger (press, drag,
// release, in framebuffer pixels with the origin bottom-left, so high-DPI screens map right),
// Space / Enter / Escape do what key_shortcuts.hpp says, losing focus pauses the sound, and
// frames are paced at the engine's target frame rate. When frames run over that rate's budget
// the 3D scene is drawn at a lower resolution (resolution_scale.hpp; --verbose logs each change).
// A frame that would draw what the window already shows is skipped (the game still steps), so
// a still screen costs next to nothing; a damaged window is drawn again.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/safe_area.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/resolution_scale.hpp"
#include "platform/glfw/browser_page.hpp"
#include "platform/glfw/frame_pacer.hpp"

struct GLFWwindow;

namespace engine {
class Engine;
}

namespace platform::glfw {

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title; // the window's caption
  gl::RendererOptions renderer;
  // Insets to simulate (a notch, rounded corners), in framebuffer pixels; without them the
  // browser's page reports its own and a desktop window has none.
  std::optional<engine::ScreenInsets> safeArea;
};

class GameWindow {
public:
  explicit GameWindow(engine::Engine& engine);
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow();

  // Opens the window with a GL 3.3 core (or ES 3.0) context and attaches the renderer.
  bool Open(const WindowOptions& options, std::string& error);
  // Runs frames until the window is closed. `beforeFrame` runs before each step, with the
  // frame's time (the autoplay bot drives the game through it).
  void Run(std::function<void(double)> beforeFrame = {});
  // One frame: events, step, swap. False once the window should close.
  bool Frame();

  GLFWwindow* handle() const { return window_; }
  bool firstFrameDrawn() const { return firstFrameDrawn_; }
  // Whether sound may start: in a browser, once the player has tapped or pressed a key on the
  // page; elsewhere always.
  bool SoundAllowed() const;
  const gl::GlRenderer* renderer() const { return renderer_.get(); }

private:
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* w, int focused);
  static void OnRefresh(GLFWwindow* w);
  static GameWindow& Of(GLFWwindow* w);

  engine::vec2 ToScreen(double x, double y) const;
  // Engine screen size = framebuffer pixels; false while the window has none (minimised).
  bool SyncScreenSize();
  // Logs when the first frame reached the window (scripts/measure_first_frame.sh reads it).
  void ReportFirstFrame();
  // How long the drawn frame that started at `start` took (step, draw and swap; in a browser,
  // the beat of drawn frames); not positive when it cannot be told.
  double DrawnFrameSeconds(double start) const;
  // Feeds a frame's time (step, draw and swap) to the scene's resolution scale; logs its changes.
  void AdaptSceneScale(double frameSeconds);

  engine::Engine& engine_;
  GLFWwindow* window_ = nullptr;
  bool glfwStarted_ = false;
  std::unique_ptr<gl::GlRenderer> renderer_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<BrowserPage> page_;
  bool glyphsDue_ = true; // baked after the first frame
#endif
  FramePacer pacer_;
  gl::ResolutionScale sceneScale_;
  std::function<void(double)> beforeFrame_;
  bool pointerDown_ = false;
  double lastFrameStart_ = -1.0;
  double previousStart_ = -1.0; // of the frame before this one
  bool lastFrameDrawn_ = false;
  bool firstFrameDrawn_ = false;
  std::optional<engine::ScreenInsets> simulatedSafeArea_;
};

} // namespace platform::glfw
