#include "platform/glfw/game_window.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "platform/glfw/device_haptics.hpp"
#include "platform/glfw/glfw_error.hpp"
#include "platform/glfw/key_shortcuts.hpp"
#include "platform/glfw/page_safe_area.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform::glfw {

namespace {

constexpr double kLongestFrame = 0.1; // a longer pause (a dragged window) counts as this much

#ifndef __EMSCRIPTEN__
// Keeps a portrait window of the asked shape inside the screen's work area.
void FitToScreen(int& width, int& height) {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr)
    return;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
  if (w <= 0 || h <= 0)
    return;
  const double scale = std::min({1.0, 0.9 * w / width, 0.9 * h / height});
  width = std::max(180, static_cast<int>(width * scale));
  height = std::max(240, static_cast<int>(height * scale));
}
#endif

} // namespace

#ifdef __EMSCRIPTEN__
GameWindow::GameWindow(engine::Engine& engine)
    : engine_(engine), sceneScale_(gl::ResolutionScale::kRaiseBelowDisplayBeat) {
  engine_.haptics.SetDevice(MakeDeviceHaptics());
}
#else
GameWindow::GameWindow(engine::Engine& engine) : engine_(engine) {
  engine_.haptics.SetDevice(MakeDeviceHaptics());
}
#endif

GameWindow::~GameWindow() {
#ifdef __EMSCRIPTEN__
  page_.reset();
#endif
  if (engine_.renderer == renderer_.get())
    engine_.renderer = nullptr;
  renderer_.reset(); // its GL objects go while the context is still there
  if (window_ != nullptr)
    glfwDestroyWindow(window_);
  if (glfwStarted_)
    glfwTerminate();
}

bool GameWindow::Open(const WindowOptions& options, std::string& error) {
  if (!glfwInit()) {
    error = "the window system cannot start: " + GlfwError("glfwInit failed");
    return false;
  }
  glfwStarted_ = true;
#ifdef __EMSCRIPTEN__
  // NOTE: no threads in this build, and the bake holds up the page for most of a second: the
  // first frames are drawn without labels, and the glyphs are baked once the first is shown.
  std::unique_ptr<gl::InterfaceGlyphs> glyphs =
      gl::LoadInterfaceFaces(options.renderer.fonts, options.renderer.cacheFolder, engine_.log);
#else
  // The glyphs need no GL context: they are made (or read from their cache) while the window
  // system opens the window, which takes about as long.
  std::future<std::unique_ptr<gl::InterfaceGlyphs>> glyphWork =
      std::async(std::launch::async, gl::MakeInterfaceGlyphs, std::cref(options.renderer.fonts),
                 std::cref(options.renderer.cacheFolder), std::ref(engine_.log));
#endif
  int width = options.width;
  int height = options.height;
#ifndef __EMSCRIPTEN__
  FitToScreen(width, height);
#endif
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
#ifdef GLFW_SCALE_TO_MONITOR
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE); // a high-DPI screen gets a bigger window
#endif
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
#ifdef __EMSCRIPTEN__
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
#else
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
  if (window_ == nullptr) {
    // No desktop OpenGL 3.3: the ES 3.0 subset is all the renderer needs.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
  }
#endif
  if (window_ == nullptr) {
    error = "no window with OpenGL 3.3 or OpenGL ES 3.0: " + GlfwError("glfwCreateWindow failed");
    return false;
  }
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(0); // the pacer keeps time, at the game's own rate
  glfwSetWindowSizeLimits(window_, 180, 240, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetWindowFocusCallback(window_, OnFocus);

  simulatedSafeArea_ = options.safeArea;
#ifndef __EMSCRIPTEN__
  std::unique_ptr<gl::InterfaceGlyphs> glyphs = glyphWork.get();
#endif
  renderer_ = std::make_unique<gl::GlRenderer>(engine_.log);
  if (!renderer_->Init(options.renderer, std::move(glyphs), error))
    return false;
  engine_.renderer = renderer_.get();
  renderer_->DrawOnlyOnChange(true);
  glfwSetWindowRefreshCallback(window_, OnRefresh);
#ifdef __EMSCRIPTEN__
  page_ = std::make_unique<BrowserPage>(engine_);
  page_->Attach(renderer_->softwareRasteriser());
#endif
  SyncScreenSize();
  return true;
}

bool GameWindow::SoundAllowed() const {
#ifdef __EMSCRIPTEN__
  return page_ && page_->PlayerHasGestured();
#else
  return true;
#endif
}

GameWindow& GameWindow::Of(GLFWwindow* w) {
  return *static_cast<GameWindow*>(glfwGetWindowUserPointer(w));
}

engine::vec2 GameWindow::ToScreen(double x, double y) const {
  int windowWidth = 1;
  int windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  const double sx = static_cast<double>(engine_.screenWidth) / std::max(1, windowWidth);
  const double sy = static_cast<double>(engine_.screenHeight) / std::max(1, windowHeight);
  return engine::vec2(static_cast<float>(x * sx), static_cast<float>((windowHeight - y) * sy));
}

bool GameWindow::SyncScreenSize() {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  if (width <= 0 || height <= 0)
    return false;
  engine_.screenWidth = width;
  engine_.screenHeight = height;
  const engine::ScreenInsets insets = simulatedSafeArea_.value_or(PageSafeArea(width, height));
  if (!(insets == engine_.safeAreaInsets)) {
    engine_.safeAreaInsets = insets;
    char line[128];
    std::snprintf(line, sizeof line,
                  "window: safe area insets %d,%d,%d,%d (left, top, right, bottom) of %dx%d",
                  insets.left, insets.top, insets.right, insets.bottom, width, height);
    engine_.log.Info(line);
  }
  return true;
}

void GameWindow::OnCursor(GLFWwindow* w, double x, double y) {
  GameWindow& self = Of(w);
  if (self.pointerDown_)
    self.engine_.input.PushPointer(engine::PointerEventType::Move, self.ToScreen(x, y));
}

void GameWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT)
    return;
  GameWindow& self = Of(w);
  double x = 0.0;
  double y = 0.0;
  glfwGetCursorPos(w, &x, &y);
  const engine::vec2 p = self.ToScreen(x, y);
  if (action == GLFW_PRESS && !self.pointerDown_) {
    self.pointerDown_ = true;
    self.engine_.input.PushPointer(engine::PointerEventType::Down, p);
  } else if (action == GLFW_RELEASE && self.pointerDown_) {
    self.pointerDown_ = false;
    self.engine_.input.PushPointer(engine::PointerEventType::Up, p);
  }
}

void GameWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
  if (action != GLFW_PRESS)
    return;
  engine::Engine& e = Of(w).engine_;
  switch (key) {
  case GLFW_KEY_SPACE:
    e.input.PushKey(engine::Key::Space);
    TapDie(e);
    break;
  case GLFW_KEY_ENTER:
  case GLFW_KEY_KP_ENTER:
    e.input.PushKey(engine::Key::Enter);
    PressFirstPopupButton(e);
    break;
  case GLFW_KEY_ESCAPE:
    PressEscape(e);
    break;
  default:
    break;
  }
}

void GameWindow::OnRefresh(GLFWwindow* w) {
  GameWindow& self = Of(w);
  if (self.renderer_)
    self.renderer_->RedrawNextFrame();
}

void GameWindow::OnFocus(GLFWwindow* w, int focused) {
  Of(w).engine_.audio.SetPaused(focused == GLFW_FALSE);
}

bool GameWindow::Frame() {
  if (glfwWindowShouldClose(window_))
    return false;
  glfwPollEvents();
#ifdef __EMSCRIPTEN__
  if (firstFrameDrawn_ && glyphsDue_) {
    glyphsDue_ = false;
    renderer_->BakeDeferredGlyphs(); // the first frame is on the page by now
  }
  page_->BeforeStep();
  if (page_->DrawEveryFrame())
    renderer_->RedrawNextFrame();
#endif
  if (!SyncScreenSize()) {
    // Minimised: nothing to draw; the game waits where it stands.
    lastFrameStart_ = -1.0;
#ifndef __EMSCRIPTEN__
    glfwWaitEventsTimeout(0.25);
#endif
    return true;
  }
  const double start = glfwGetTime();
  previousStart_ = lastFrameStart_;
  const double dt = lastFrameStart_ < 0.0 ? FramePacer::PeriodOf(engine_.targetFrameRate)
                                          : std::clamp(start - lastFrameStart_, 0.0, kLongestFrame);
  lastFrameStart_ = start;
  if (beforeFrame_)
    beforeFrame_(dt);
  engine_.Step(dt); // draws at step 9 through the attached renderer
#ifdef __EMSCRIPTEN__
  page_->AfterStep();
#endif
  // A frame the renderer skipped (it would show what the window shows) is not swapped in, and
  // says nothing about how long drawing takes.
  const bool drawn = renderer_->lastFrame().drawn;
  if (drawn) {
    glfwSwapBuffers(window_);
    if (!firstFrameDrawn_)
      ReportFirstFrame(); // the first frame paints and uploads what it shows: no measure of speed
    else if (const double seconds = DrawnFrameSeconds(start); seconds > 0.0)
      AdaptSceneScale(seconds);
  }
  lastFrameDrawn_ = drawn;
#ifdef __EMSCRIPTEN__
  page_->AfterFrame(renderer_->lastFrame().drawn, engine_.targetFrameRate);
#endif
#ifndef __EMSCRIPTEN__
  const double wait = pacer_.DelayAfterFrame(glfwGetTime(), engine_.targetFrameRate);
  if (wait > 0.0)
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
  return true;
}

double GameWindow::DrawnFrameSeconds(double start) const {
#ifdef __EMSCRIPTEN__
  // NOTE: the browser rasterises a frame after it returns (in its GPU process), so the frame's
  // own time says little. The display's frame callback comes only as fast as the browser gets
  // frames done: the time from the start of the last frame, when it was drawn too, is the cost.
  return lastFrameDrawn_ && previousStart_ >= 0.0 ? start - previousStart_ : -1.0;
#else
  return glfwGetTime() - start;
#endif
}

void GameWindow::ReportFirstFrame() {
  // NOTE: the frame counts as drawn once the rasteriser has finished it and the swap has handed
  // it to the window system; the wall-clock time lets a script measure from the exec.
  glFinish();
  firstFrameDrawn_ = true;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  char line[96];
  std::snprintf(line, sizeof line, "window: first frame drawn at %lld.%06lld (unix time)",
                static_cast<long long>(micros / 1000000), static_cast<long long>(micros % 1000000));
  engine_.log.Info(line);
}

void GameWindow::AdaptSceneScale(double frameSeconds) {
  const double budget = FramePacer::PeriodOf(engine_.targetFrameRate);
  if (!sceneScale_.AddFrame(frameSeconds, budget))
    return;
#ifdef __EMSCRIPTEN__
  const FrameScales split = SplitFrameScale(sceneScale_.scale());
  renderer_->SetSceneScale(split.scene);
  page_->SetCanvasScale(split.canvas);
#else
  renderer_->SetSceneScale(sceneScale_.scale());
#endif
  char line[128];
  std::snprintf(line, sizeof line,
                "window: the 3D scene is drawn at %.0f%% resolution (frames took %.1f ms of "
                "%.1f ms)",
                100.0 * sceneScale_.scale(), 1000.0 * sceneScale_.typicalFrame(), 1000.0 * budget);
  engine_.log.Info(line);
}

void GameWindow::Run(std::function<void(double)> beforeFrame) {
  beforeFrame_ = std::move(beforeFrame);
#ifdef __EMSCRIPTEN__
  // The browser calls us once per display frame; it never returns from here.
  emscripten_set_main_loop_arg([](void* self) { static_cast<GameWindow*>(self)->Frame(); }, this, 0,
                               true);
#else
  while (Frame()) {
  }
#endif
}

} // namespace platform::glfw
