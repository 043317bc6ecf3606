#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_manager.hpp"
#include "game/frontend/loading_scene.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using testing_support::GameHarness;

// A loading screen of its own scene that leads to "Next", whose builds are counted.
struct Loading {
  GameHarness h;
  int nextBuilds = 0;
  game::LoadingScene* screen = nullptr;
  explicit Loading(float speed) {
    h.engine().scenes.Register("Loading", 0, [this, speed](engine::Engine& e) {
      screen = &game::BuildLoadingScreen(game::widgets::Canvas(e, "Canvas", 0), "Next", speed);
    });
    h.engine().scenes.Register("Next", 1, [this](engine::Engine& e) {
      ++nextBuilds;
      e.CreateObject("NextRoot");
    });
    h.LoadScene("Loading");
  }
  float fill() const { return screen->loadingBarImage->fillAmount(); }
  const std::string& label() const { return screen->loadingText->text(); }
};

TEST(LoadingScene, HalfSpeedFillsInTwoSecondsAndLoadsOnce) {
  Loading l(0.5f);
  EXPECT_EQ(l.label(), "0%");
  l.h.StepSeconds(1.0);
  EXPECT_NEAR(l.fill(), 0.5f, 1e-4f);
  EXPECT_EQ(l.label(), "50%");
  EXPECT_FALSE(l.screen->isLoad);

  l.h.StepSeconds(2.0 - 1.0);
  EXPECT_FLOAT_EQ(l.fill(), 1.0f);
  EXPECT_EQ(l.label(), "100%");
  EXPECT_TRUE(l.screen->isLoad);
  EXPECT_EQ(l.h.engine().scenes.activeSceneName(), "Loading");

  // The bar stays full while the background load finishes; the load is asked for once, so
  // it completes after its frames and the next scene is built exactly once.
  ASSERT_TRUE(l.h.StepUntil([&] { return l.h.engine().scenes.activeSceneName() == "Next"; },
                            engine::SceneManager::kAsyncLoadFrames * (1.0 / 45.0) + 1e-6));
  l.h.StepSeconds(1.0);
  EXPECT_EQ(l.nextBuilds, 1);
  EXPECT_EQ(l.h.engine().scenes.loadsCompleted(), 2);
}

TEST(LoadingScene, LabelShowsWholePercents) {
  Loading l(0.25f); // one percent every 0.04 s
  int shown = 0;
  for (int frame = 1; frame <= 45 * 4; ++frame) {
    l.h.Step();
    // The fill in whole percent, rounded: "0" formatting.
    const int percent = static_cast<int>(std::lround(l.fill() * 100.0f));
    ASSERT_EQ(l.label(), std::to_string(percent) + "%") << "frame " << frame;
    ASSERT_GE(percent, shown) << "frame " << frame;
    shown = percent;
  }
  EXPECT_EQ(l.label(), "100%");
  EXPECT_EQ(l.nextBuilds, 0); // the background load is still a few frames away
}

TEST(LoadingScene, TheGamePlayLoadingSceneLeadsToTheGame) {
  front_end_testing::FrontEnd f;
  f.h.LoadScene(game::kGamePlayLoadingScene);
  EXPECT_TRUE(f.Shows(game::kLoadingScreenName));
  ASSERT_TRUE(f.h.StepUntil(
      [&] { return f.engine().scenes.activeSceneName() == game::kGamePlayScene; }, 3.0));
  EXPECT_EQ(f.gamePlayBuilds, 1);
}

} // namespace
