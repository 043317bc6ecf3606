/*
 * Connects the game to the page it runs in; outside a web build it compiles to nothing. Touches go
 * to the engine's pointer input as their callbacks arrive, while the browser's backs are only
 * counted on the page's Module object until the next frame collects them. A frame runs BeforeStep,
 * the engine's step, AfterStep, then AfterFrame, so input is in place before the step and the
 * history sees the pop-ups the step left. DialogHistory decides what each back means and which
 * entries are due; the code here carries that out in the browser.
 */
#include "platform/glfw/browser_page.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "platform/glfw/key_shortcuts.hpp"

namespace platform::glfw {

namespace {

constexpr const char* kCanvas = "#canvas";

TouchPhase PhaseOf(int eventType) {
  switch (eventType) {
  case EMSCRIPTEN_EVENT_TOUCHSTART:
    return TouchPhase::Start;
  case EMSCRIPTEN_EVENT_TOUCHMOVE:
    return TouchPhase::Move;
  case EMSCRIPTEN_EVENT_TOUCHEND:
    return TouchPhase::End;
  default:
    return TouchPhase::Cancel;
  }
}

// A cancelled touch becomes Up as well, so a press the browser interrupts does not stay held in
// the game.
engine::PointerEventType PointerOf(TouchPhase phase) {
  switch (phase) {
  case TouchPhase::Start:
    return engine::PointerEventType::Down;
  case TouchPhase::Move:
    return engine::PointerEventType::Move;
  default:
    return engine::PointerEventType::Up;
  }
}

} // namespace

BrowserPage::BrowserPage(engine::Engine& engine) : engine_(engine) {}

BrowserPage::~BrowserPage() {
  // The callbacks hold this object's address, so they are cleared before it goes; a page never
  // attached has set none.
  if (!attached_)
    return;
  emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
}

void BrowserPage::Attach(bool softwareRasteriser) {
  software_ = softwareRasteriser;
  attached_ = true;
  // NOTE: the window system's own touch handling presses its mouse button at the last mouse
  // position (stale on a phone) for every finger; the touches are read here instead.
  EM_ASM({
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
    Module['pageBacks'] = 0;
    window.addEventListener(
        'popstate', function() { Module['pageBacks'] += 1; });
  });
  // Without captures the lambda converts to the plain function pointer the C interface takes; the
  // object travels as the user data.
  const auto handler = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    return OnTouch(type, e, self);
  };
  // Handled touches are not passed on: no scrolling, zooming or made-up mouse events.
  emscripten_set_touchstart_callback(kCanvas, this, true, handler);
  emscripten_set_touchmove_callback(kCanvas, this, true, handler);
  emscripten_set_touchend_callback(kCanvas, this, true, handler);
  emscripten_set_touchcancel_callback(kCanvas, this, true, handler);
  FollowPageSize();
}

int BrowserPage::OnTouch(int eventType, const void* event, void* self) {
  auto& page = *static_cast<BrowserPage*>(self);
  const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const TouchPhase phase = PhaseOf(eventType);
  // The event's touch array has room for 32 points.
  const int count = std::min(e.numTouches, 32);
  for (int i = 0; i < count; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The event also lists fingers that did not change; they are passed over before finger_ is
    // asked, so it hears only of real changes.
    if (!t.isChanged || !page.finger_.Accept(phase, t.identifier))
      continue;
    // Canvas pixels with the origin bottom-left, as the window's mouse.
    const float x =
        static_cast<float>(t.targetX * page.engine_.screenWidth / std::max(1.0, cssWidth));
    // On a canvas shown 800 high with 1600 pixels, a touch 200 from the top gives (800 - 200) *
    // 1600 / 800 = 1200 from the bottom. The floor of 1 avoids dividing by zero while the canvas
    // has no layout.
    const float y = static_cast<float>((cssHeight - t.targetY) * page.engine_.screenHeight /
                                       std::max(1.0, cssHeight));
    page.engine_.input.PushPointer(PointerOf(phase), engine::vec2(x, y));
  }
  return EM_TRUE;
}

void BrowserPage::FollowPageSize() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
          EMSCRIPTEN_RESULT_SUCCESS ||
      cssWidth < 1.0 || cssHeight < 1.0)
    return; // not laid out (a hidden page): keep the size it has
  const CanvasPixels wanted = CanvasPixelsFor(
      cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), software_, canvasScale_);
  // Runs every frame, and setting a canvas's size clears it even when the size is the same, so
  // only a change goes further.
  if (wanted.width == canvas_.width && wanted.height == canvas_.height)
    return;
  canvas_ = wanted;
  // Through the browser layer, so the window system hears of the new size as of a resize.
  EM_ASM({ Browser.setCanvasSize($0, $1); }, wanted.width, wanted.height);
}

void BrowserPage::BeforeStep() {
  FollowPageSize();
  const int backs = EM_ASM_INT({
    var n = Module['pageBacks'];
    Module['pageBacks'] = 0;
    return n;
  });
  // Several backs may have come since the last frame, and each is judged on the state the one
  // before it left. A pop-up that Escape leaves open gets its entry back from Update in AfterStep.
  for (int i = 0; i < backs; ++i) {
    switch (history_.OnBack()) {
    case DialogHistory::Back::Popup:
      PressEscape(engine_);
      break;
    case DialogHistory::Back::NothingOpen: {
      const bool answered = PressEscape(engine_);
      history_.AfterNothingOpen(answered);
      if (!answered)
        EM_ASM({ history.back(); }); // nothing asks the player to stay: the page is left
      break;
    }
    case DialogHistory::Back::OwnStep:
    case DialogHistory::Back::Leaving:
      break;
    }
  }
  mirror_.TakePresses(engine_);
}

void BrowserPage::AfterStep() {
  mirror_.Update(engine_);
  // Read before Update changes it: the growth in pop-up entries tells the game's own entry apart.
  // With one pop-up open at the first Update, push is 2 and the growth 1, so the first entry is
  // the game's and the second the pop-up's.
  const int previousEntries = history_.entries();
  const DialogHistory::Steps steps = history_.Update(OpenPopupCount(engine_));
  // The first entry pushed may be the game's own (see DialogHistory); a pop-up's is marked.
  if (steps.push > 0)
    EM_ASM(
        {
          for (var i = 0; i < $0; ++i)
            history.pushState(i < $1 ? {game : true} : {openDialog : true}, "");
        },
        steps.push, steps.push - (history_.entries() - previousEntries));
  // One jump, however many entries it crosses, brings one popstate, which matches the single own
  // step DialogHistory waits for.
  if (steps.back > 0)
    EM_ASM({ history.go(-$0); }, steps.back);
}

bool BrowserPage::PlayerHasGestured() const {
  return EM_ASM_INT({ return Module['playerGestured'] ? 1 : 0; }) != 0;
}

bool BrowserPage::DrawEveryFrame() const {
  return EM_ASM_INT({ return Module['drawEveryFrame'] ? 1 : 0; }) != 0;
}

void BrowserPage::AfterFrame(bool drawn, int targetFrameRate) {
  const bool hidden = EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
  // The 30th skipped frame in a row moves the loop to the timer, every 22 ms at a target of 45;
  // one drawn frame resets the count and moves it back. Hiding the page leaves the count running.
  stillFrames_ = drawn ? 0 : stillFrames_ + 1;
  const bool timer = !hidden && stillFrames_ >= kStillFramesBeforeTimer;
  if (timer == onTimer_)
    return;
  onTimer_ = timer;
  if (timer)
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / std::max(1, targetFrameRate));
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

} // namespace platform::glfw

#endif
