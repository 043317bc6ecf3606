#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

// Registers the object it sits on to survive scene loads as soon as it wakes, the way the
// game's managers do.
struct Survivor : engine::Component {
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
