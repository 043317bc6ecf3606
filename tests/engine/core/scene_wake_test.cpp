/*
 * Runs whole engine frames to check two matters of timing: a scene load wakes its roots even when
 * one leaves the scene during the wake, and work posted to the main thread from a tap waits for
 * the next frame. Both tests count through an int outside the engine, which the components reach
 * by pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"

namespace {

// Registers the object it sits on to survive scene loads as soon as it wakes, the way the
// game's managers do.
struct Survivor : engine::Component {
  // Moves the object from the scene's roots to the persistent ones while the load is still waking
  // those roots.
  void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

struct Counter : engine::Component {
  int* awakes;
  explicit Counter(int* a) : awakes(a) {}
  void Awake() override { ++*awakes; }
};

TEST(SceneLoad, EveryRootWakesWhenAnEarlierRootMovesItselfToTheSurvivors) {
  engine::Engine e;
  int awakes = 0;
  e.scenes.Register("level", 0, [&awakes](engine::Engine& en) {
    // The survivor has to come first. Once it leaves, "a" moves up into its place, and a walk that
    // simply went on to the next index would wake "b" alone, giving 1 instead of 2.
    en.CreateObject("manager").AddComponent<Survivor>();
    en.CreateObject("a").AddComponent<Counter>(&awakes);
    en.CreateObject("b").AddComponent<Counter>(&awakes);
  });
  e.LoadSceneNow("level");
  EXPECT_EQ(awakes, 2);
  EXPECT_EQ(e.persistentRoots().size(), 1u);
  EXPECT_EQ(e.sceneRoots().size(), 2u);
}

} // namespace

namespace {

TEST(MainThreadQueue, WorkPostedByATapRunsInTheNextFrame) {
  engine::Engine e;
  struct Poster : engine::Component {
    int* ran;
    explicit Poster(int* r) : ran(r) {}
    void OnPointerDown() override {
      // Copies the pointer rather than capturing the component, so the work doesn't depend on the
      // Poster when it runs.
      engine().mainThread.Post([r = ran] { ++*r; });
    }
  };
  auto& cam = e.CreateObject("camera");
  cam.localPosition = {0, 0, 10};
  cam.AddComponent<engine::Camera>();
  int ran = 0;
  auto& box = e.CreateObject("box");
  box.AddComponent<engine::BoxCollider>();
  box.AddComponent<Poster>(&ran);
  e.Step(1.0 / 45.0);
  // The tap is handled in the next Step, which calls OnPointerDown and so posts the work; the Step
  // after that runs it.
  e.input.PushPointer(engine::PointerEventType::Down, {540.0f, 960.0f});
  e.Step(1.0 / 45.0);
  EXPECT_EQ(ran, 0) << "never inside the frame whose tap posted it";
  e.Step(1.0 / 45.0);
  EXPECT_EQ(ran, 1);
}

} // namespace
