#pragma once
// What the browser page adds to the game's window (the build for the web only):
// - touches on the canvas are the game's pointer, one finger at a time (one_finger.hpp); the
//   page neither scrolls nor zooms under them, and no mouse events are made up from them;
// - the page's history is the phone's back gesture: open pop-ups have entries, and the
//   browser's back does what Escape does (dialog_history.hpp);
// - the canvas has as many pixels as the page shows it at, up to a cap (page_canvas.hpp), and
//   follows the page's resizes and rotations.
#include "platform/glfw/dialog_history.hpp"
#include "platform/glfw/one_finger.hpp"
#include "platform/glfw/page_canvas.hpp"

struct GLFWwindow;

namespace engine {
class Engine;
}

namespace platform::glfw {

class BrowserPage {
public:
  explicit BrowserPage(engine::Engine& engine);
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;
  ~BrowserPage();

  // Takes the canvas's touches and the page's history; sizes the canvas for the renderer.
  void Attach(bool softwareRasteriser);
  // Before a frame's step: the canvas follows the page, the player's backs are answered.
  void BeforeStep();
  // After the step: the history follows the pop-ups the frame left open.
  void AfterStep();

  const CanvasPixels& canvas() const { return canvas_; }

private:
  void FollowPageSize();
  static int OnTouch(int eventType, const void* event, void* self);

  engine::Engine& engine_;
  OneFinger finger_;
  DialogHistory history_;
  CanvasPixels canvas_;
  bool software_ = false;
  bool attached_ = false;
};

} // namespace platform::glfw
