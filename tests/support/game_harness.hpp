#pragma once
// Drives an engine with the headless backend for tests: a fixed frame time (1/45 s unless a
// test says otherwise), an in-memory preference store and a fixed seed. Taps and clicks go
// through the input queue as a player's would.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/headless/headless_platform.hpp"

namespace testing_support {

struct HarnessOptions {
  uint64_t seed = 1;
  double frameTime = 1.0 / 45.0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  engine::ScreenInsets safeAreaInsets;            // a notch, rounded corners
  std::unique_ptr<engine::PreferenceStore> prefs; // in-memory when empty
};

class GameHarness {
public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();

  engine::Engine& engine() { return *engine_; }
  engine::Log& log() { return engine_->log; }
  engine::PreferenceStore& prefs() { return engine_->prefs(); }
  double frameTime() const { return frameTime_; }
  void SetFrameTime(double dt) { frameTime_ = dt; }

  // ---- time ----
  void Step(int frames = 1);
  void StepSeconds(double seconds); // whole frames covering at least `seconds`
  // Steps until `done` holds; false if it did not within `maxSeconds`.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30.0);

  // ---- scenes ----
  void LoadScene(std::string_view name) { engine_->LoadSceneNow(name); }

  // ---- input, as a player ----
  void TapScreen(engine::vec2 screenPoint);
  // Taps where the collider's centre shows on screen; the interface may take the tap.
  void Tap(const engine::BoxCollider& collider);
  void Tap(const engine::SceneObject& objectWithCollider);
  // Clicks the button's centre. Fails (returns false, with the reason in `lastError`) when
  // the button is hidden, not interactable or covered by another element.
  bool Click(const engine::Button& button);
  const std::string& lastError() const { return lastError_; }
  // Pages the game asked the system browser to open, in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // ---- lookup ----
  engine::SceneObject* Find(std::string_view name) const { return engine_->Find(name); }
  engine::SceneObject& Get(std::string_view name) const; // fails the test when missing
  template <class T> T* FindComponent() const { return engine_->FindObjectOfType<T>(); }

private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  double frameTime_;
  std::string lastError_;
  std::vector<std::string> opened_;
};

} // namespace testing_support
