/*
 * Builds an engine with a headless platform, advances it in frames of one fixed length, and turns
 * taps into pointer events. Every tap ends in TapScreen, which queues the press and release and
 * then runs one frame, so its effect can be checked as soon as the call returns. Click first makes
 * sure the button could really receive the tap. Failures surface in three ways: Tap raises a test
 * assertion, Click returns false with a reason in lastError_, and Get throws.
 */
#include "tests/support/game_harness.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/net/url_opener.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace testing_support {

GameHarness::GameHarness(HarnessOptions options) : frameTime_(options.frameTime) {
  engine::EngineConfig cfg;
  cfg.seed = options.seed;
  cfg.prefs = std::move(options.prefs);
  cfg.screenWidth = options.screenWidth;
  cfg.screenHeight = options.screenHeight;
  cfg.safeAreaInsets = options.safeAreaInsets;
  engine_ = std::make_unique<engine::Engine>(std::move(cfg));
  engine_->log.SetEchoToStderr(false);
  // Tests never start a browser: what would open is logged instead.
  engine_->urls.SetLauncher([this](const std::string& url) {
    opened_.push_back(url);
    return true;
  });
  platform_ = std::make_unique<platform::HeadlessPlatform>(*engine_, frameTime_);
}

GameHarness::~GameHarness() {
  // The platform was constructed from a reference to the engine, so it goes first, while the
  // engine still exists.
  platform_.reset();
  engine_.reset();
}

void GameHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_->Step(frameTime_);
}

void GameHarness::StepSeconds(double seconds) {
  // The tiny slack stops rounding in the summed frame times from costing an extra frame: 1 second
  // at 1/45 s per frame takes 45 steps even if the clock ends a hair below 1.
  const double end = engine_->time.unscaledTime + seconds - 1e-9;
  while (engine_->time.unscaledTime < end)
    engine_->Step(frameTime_);
}

bool GameHarness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = engine_->time.unscaledTime + maxSeconds;
  // The condition is tested before the clock, so one that already holds costs no frame, and the
  // last step still gets its check before the time limit counts.
  while (!done()) {
    if (engine_->time.unscaledTime >= end)
      return false;
    engine_->Step(frameTime_);
  }
  return true;
}

void GameHarness::TapScreen(engine::vec2 p) {
  engine_->input.PushPointer(engine::PointerEventType::Down, p);
  engine_->input.PushPointer(engine::PointerEventType::Up, p);
  Step();
}

void GameHarness::Tap(const engine::BoxCollider& collider) {
  engine::Camera* cam = engine_->mainCamera();
  ASSERT_NE(cam, nullptr) << "Tap needs a main camera in the scene";
  // The collider's centre is in the object's local space; w = 1 makes the matrix apply its
  // translation too.
  const engine::vec3 world =
      engine::vec3(collider.gameObject().WorldMatrix() * engine::vec4(collider.center, 1.0f));
  const engine::vec3 s = cam->WorldToScreenPoint(world);
  TapScreen(engine::vec2(s));
}

void GameHarness::Tap(const engine::SceneObject& o) {
  auto* c = o.GetComponent<engine::BoxCollider>();
  // A fatal assertion returns from this method only, so the calling test runs on after the failure
  // is recorded.
  ASSERT_NE(c, nullptr) << "'" << o.name() << "' has no BoxCollider to tap";
  Tap(*c);
}

bool GameHarness::Click(const engine::Button& button) {
  lastError_.clear();
  const engine::SceneObject& o = button.gameObject();
  if (!button.isActiveAndEnabled()) {
    lastError_ = "button '" + o.name() + "' is not shown";
    return false;
  }
  if (!button.interactable) {
    lastError_ = "button '" + o.name() + "' is not interactable";
    return false;
  }
  engine_->ui.LayoutIfScreenChanged();
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) {
    lastError_ = "button '" + o.name() + "' has no RectTransform";
    return false;
  }
  const engine::vec2 p = rt->ScreenCenter();
  engine::Graphic* top = engine_->ui.HitTest(p);
  bool onButton = false;
  // The topmost graphic may be a child of the button, such as its label, so the search climbs the
  // parents. With nothing hit, the loop does not run and the click is refused.
  for (const engine::SceneObject* g = top ? &top->gameObject() : nullptr; g; g = g->parent()) {
    if (g == &o)
      onButton = true;
  }
  if (!onButton) {
    lastError_ = "button '" + o.name() + "' is covered by '" +
                 (top ? top->gameObject().name() : std::string("nothing")) + "'";
    return false;
  }
  TapScreen(p);
  return true;
}

engine::SceneObject& GameHarness::Get(std::string_view name) const {
  engine::SceneObject* o = engine_->Find(name);
  if (!o)
    throw std::runtime_error("no scene object named '" + std::string(name) + "'");
  return *o;
}

} // namespace testing_support
