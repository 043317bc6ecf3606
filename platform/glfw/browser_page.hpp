#pragma once
// What the browser page adds to the game's window (the build for the web only):
// - touches on the canvas are the game's pointer, one finger at a time (one_finger.hpp); the
//   page neither scrolls nor zooms under them, and no mouse events are made up from them;
// - the page's history is the phone's back gesture: open pop-ups have entries, and the
//   browser's back does what Escape does (dialog_history.hpp);
// - the canvas has as many pixels as the page shows it at, up to a cap (page_canvas.hpp), and
//   follows the page's resizes and rotations;
// - while frames are skipped as unchanged, the game's frames come from a timer at the game's
//   frame rate instead of the display's frame callback: the browser then makes no frames of
//   its own for the page (an empty display-frame loop alone costs a headless Chromium about an
//   eighth of a core), and the game steps as often as before. The first frame drawn goes back
//   to the display's callback; so does a hidden page, where the browser holds frames back;
// - what the interface shows is mirrored into page elements for a screen reader, whose
//   buttons press the game's (page_mirror.hpp).
#include "platform/glfw/dialog_history.hpp"
#include "platform/glfw/one_finger.hpp"
#include "platform/glfw/page_canvas.hpp"
#include "platform/glfw/page_mirror.hpp"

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
  // Whether the page asks for every frame to be drawn, changed or not (a benchmark of frame
  // times sets Module.drawEveryFrame).
  bool DrawEveryFrame() const;
  // After the frame: `drawn` false when the renderer skipped it as unchanged.
  void AfterFrame(bool drawn, int targetFrameRate);
  // Whether the player has tapped, clicked or pressed a key on the page yet: before that a
  // browser plays no sound.
  bool PlayerHasGestured() const;

  static constexpr int kStillFramesBeforeTimer = 30;

  // The share of its full pixels the canvas is drawn at (SplitFrameScale), from the next frame.
  void SetCanvasScale(float scale) { canvasScale_ = scale; }
  const CanvasPixels& canvas() const { return canvas_; }

private:
  void FollowPageSize();
  static int OnTouch(int eventType, const void* event, void* self);

  engine::Engine& engine_;
  OneFinger finger_;
  DialogHistory history_;
  PageMirror mirror_;
  CanvasPixels canvas_;
  float canvasScale_ = 1.0f;
  bool software_ = false;
  bool attached_ = false;
  int stillFrames_ = 0;
  bool onTimer_ = false;
};

} // namespace platform::glfw
