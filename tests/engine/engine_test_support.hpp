#pragma once
// Small pieces shared by the engine tests: a component that writes each hook it receives into
// a shared journal, so a test can compare the order of hooks across components and subsystems.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"

namespace engine_tests {

// Whether this build can start threads: the web build without pthreads cannot (a
// std::thread there aborts the test program), so tests that need them skip.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kBuildHasThreads = true;
#else
inline constexpr bool kBuildHasThreads = false;
#endif

// Each component of `a` within `eps` of `b`; both are printed when not.
inline void ExpectNear(engine::vec3 a, engine::vec3 b, float eps = 1e-3f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
      << ")";
}

// One line per event, "<who>:<what>".
struct Journal {
  std::vector<std::string> lines;
  // FixedUpdate runs on its own clock (50 a second); most tests leave it out.
  bool withFixedUpdate = false;
  void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
  void Clear() { lines.clear(); }
  // The lines that start with `prefix`, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.rfind(prefix, 0) == 0)
        out.push_back(l);
    }
    return out;
  }
  int CountOf(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines)
      n += l == line ? 1 : 0;
    return n;
  }
  // Position of the first line equal to `line`, or -1.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line)
        return static_cast<int>(i);
    }
    return -1;
  }
};

// Records every hook. Optional callbacks run inside Update / LateUpdate so a test can act at
// a precise point of the frame.
class Recorder : public engine::Component {
public:
  Recorder(Journal& journal, std::string who) : journal_(&journal), who_(std::move(who)) {}

  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  int updates = 0;
  int fixedUpdates = 0;
  int triggerStays = 0;
  int pointerDowns = 0;
  engine::BoxCollider* lastOther = nullptr;

  void Awake() override { journal_->Add(who_, "Awake"); }
  void OnEnable() override { journal_->Add(who_, "OnEnable"); }
  void Start() override { journal_->Add(who_, "Start"); }
  void Update() override {
    ++updates;
    journal_->Add(who_, "Update");
    if (onUpdate)
      onUpdate();
  }
  void LateUpdate() override {
    journal_->Add(who_, "LateUpdate");
    if (onLateUpdate)
      onLateUpdate();
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (journal_->withFixedUpdate)
      journal_->Add(who_, "FixedUpdate");
  }
  void OnTriggerStay(engine::BoxCollider& other) override {
    ++triggerStays;
    lastOther = &other;
    journal_->Add(who_, "OnTriggerStay");
  }
  void OnPointerDown() override {
    ++pointerDowns;
    journal_->Add(who_, "OnPointerDown");
  }
  void OnDisable() override { journal_->Add(who_, "OnDisable"); }
  void OnDestroy() override { journal_->Add(who_, "OnDestroy"); }

  const std::string& who() const { return who_; }

private:
  Journal* journal_;
  std::string who_;
};

inline constexpr double kFrame = 1.0 / 45.0;

// An engine whose log stays out of the test output (tests read it instead).
struct QuietEngine : engine::Engine {
  explicit QuietEngine(engine::EngineConfig config = {}) : engine::Engine(std::move(config)) {
    log.SetEchoToStderr(false);
  }
};

// Steps `frames` frames of 1/45 s.
inline void StepFrames(engine::Engine& e, int frames, double dt = kFrame) {
  for (int i = 0; i < frames; ++i)
    e.Step(dt);
}

} // namespace engine_tests
