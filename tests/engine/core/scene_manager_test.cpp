/*
 * Loads scenes by name, by build index and in the background, and checks when the switch happens
 * and what is left afterwards. The fixture registers four scenes whose builders note their name in
 * a list and make one root with a Recorder, which writes its lifecycle hooks to a shared journal.
 * LoadScene and LoadSceneAsync leave a request that later Steps carry out, while LoadSceneNow has
 * switched scenes by the time it returns. Tests then compare the active scene, the roots, the
 * builder list and the journal.
 */
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::Journal;
using engine_tests::kFrame;
using engine_tests::QuietEngine;
using engine_tests::Recorder;

// Four scenes like the game's; each builder makes one root named after its scene.
class SceneManagerTest : public testing::Test {
protected:
  void SetUp() override {
    const char* names[] = {"splash", "MainMenu", "GamePlayLoading", "GamePlay"};
    for (int i = 0; i < 4; ++i) {
      // Captured by value below, since the builder runs long after this loop's variables are gone.
      const std::string name = names[i];
      e.scenes.Register(name, i, [this, name](engine::Engine& en) {
        built.push_back(name);
        en.CreateObject(name + ".root").AddComponent<Recorder>(j, name);
      });
    }
  }
  // The recorders are handed this journal, so it is declared before the engine and destroyed after
  // it.
  Journal j;
  QuietEngine e;
  std::vector<std::string> built;
};

TEST_F(SceneManagerTest, LoadByNameOrBuildIndexTakesEffectAtTheEndOfTheFrame) {
  struct Case {
    const char* name;
    int index; // -1: load by name
    const char* expect;
    int expectIndex;
  };
  // The cases share one engine, so each load replaces the scene of the case before. A build index
  // is the scene's place in SetUp's names: 3 is GamePlay.
  const Case cases[] = {{"MainMenu", -1, "MainMenu", 1},
                        {nullptr, 3, "GamePlay", 3},
                        {nullptr, 0, "splash", 0},
                        {"GamePlayLoading", -1, "GamePlayLoading", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    const std::string before = e.scenes.activeSceneName();
    if (c.name)
      e.scenes.LoadScene(c.name);
    else
      e.scenes.LoadScene(c.index);
    EXPECT_TRUE(e.scenes.loadPending());
    EXPECT_EQ(e.scenes.activeSceneName(), before) << "nothing changes inside the call";
    e.Step(kFrame);
    EXPECT_FALSE(e.scenes.loadPending());
    EXPECT_EQ(e.scenes.activeSceneName(), c.expect);
    EXPECT_EQ(e.scenes.activeBuildIndex(), c.expectIndex);
    EXPECT_NE(e.Find(std::string(c.expect) + ".root"), nullptr);
    EXPECT_EQ(e.sceneRoots().size(), 1u) << "the old scene is gone";
  }
  EXPECT_EQ(e.scenes.loadsCompleted(), 4);
}

TEST_F(SceneManagerTest, SceneIsAwokenAfterItsBuilderReturns) {
  // Build index 9 is free; the fixture holds 0 to 3, and a taken index would be refused.
  e.scenes.Register("two", 9, [this](engine::Engine& en) {
    en.CreateObject("first").AddComponent<Recorder>(j, "first");
    en.CreateObject("second").AddComponent<Recorder>(j, "second");
    EXPECT_TRUE(en.isBuildingScene());
    EXPECT_TRUE(j.lines.empty()) << "no hook runs while the scene is being built";
  });
  e.LoadSceneNow("two");
  EXPECT_FALSE(e.isBuildingScene());
  // Waking goes object by object: the first gets both Awake and OnEnable before the second gets
  // its Awake.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake",
                                               "second:OnEnable"}));
}

TEST_F(SceneManagerTest, ComponentDisabledByTheBuilderIsAwokenButNotEnabled) {
  Recorder* r = nullptr;
  e.scenes.Register("disabled", 9, [&](engine::Engine& en) {
    r = &en.CreateObject("o").AddComponent<Recorder>(j, "o");
    // No hook has run yet at this point, so the component goes into the wake pass already
    // disabled: Awake still comes, OnEnable waits for SetEnabled(true).
    r->SetEnabled(false);
  });
  e.LoadSceneNow("disabled");
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o:Awake"}));
  e.Step(kFrame);
  EXPECT_EQ(j.lines.size(), 1u) << "no Start and no Update while disabled";
  r->SetEnabled(true);
  e.Step(kFrame);
  // Start was held back as well, and comes once, ahead of the first Update.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:Start", "o:Update",
                                               "o:LateUpdate"}));
}

TEST_F(SceneManagerTest, BackgroundLoadCompletesOnTheThirdFrameAndReportsProgress) {
  e.LoadSceneNow("GamePlayLoading");
  // A reference to a record the manager keeps up to date, so the same variable shows the new
  // progress after each Step.
  const engine::AsyncLoad& load = e.scenes.LoadSceneAsync("GamePlay");
  EXPECT_FALSE(load.isDone);
  float lastProgress = load.progress;
  // Frames 1 and 2 raise the progress but leave it below 1 and the old scene standing. Frame 3
  // switches scenes, and isDone and a progress of exactly 1 come together with that.
  for (int frame = 1; frame <= 2; ++frame) {
    e.Step(kFrame);
    EXPECT_FALSE(load.isDone) << "frame " << frame;
    EXPECT_GT(load.progress, lastProgress);
    EXPECT_LT(load.progress, 1.0f);
    lastProgress = load.progress;
    EXPECT_EQ(e.scenes.activeSceneName(), "GamePlayLoading");
    EXPECT_NE(e.Find("GamePlayLoading.root"), nullptr);
  }
  e.Step(kFrame);
  EXPECT_TRUE(load.isDone);
  EXPECT_EQ(load.progress, 1.0f);
  EXPECT_EQ(e.scenes.activeSceneName(), "GamePlay");
  EXPECT_EQ(e.scenes.activeBuildIndex(), 3);
  EXPECT_EQ(e.Find("GamePlayLoading.root"), nullptr);
  EXPECT_NE(e.Find("GamePlay.root"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedAndTheCurrentSceneStays) {
  e.LoadSceneNow("MainMenu");
  e.scenes.LoadScene("NoSuchScene");
  e.scenes.LoadScene(42);
  // An unknown name still yields a load to read, but one that isn't done, so code polling isDone
  // needs a way out of its own.
  const engine::AsyncLoad& load = e.scenes.LoadSceneAsync("Nowhere");
  EXPECT_FALSE(e.scenes.loadPending());
  EXPECT_FALSE(load.isDone);
  e.Step(kFrame);
  EXPECT_EQ(e.scenes.activeSceneName(), "MainMenu");
  EXPECT_NE(e.Find("MainMenu.root"), nullptr);
  EXPECT_TRUE(e.log.Contains("NoSuchScene"));
  EXPECT_TRUE(e.log.Contains("42"));
  EXPECT_TRUE(e.log.Contains("Nowhere"));
}

TEST_F(SceneManagerTest, SecondSceneUnderATakenNameOrIndexIsRefusedWithAReason) {
  struct Case {
    const char* name;
    int index;
    const char* reason;
  };
  // The first entry clashes by name and the second by index, and either clash refuses the whole
  // registration. So index 7, though free, leads to no scene afterwards, and loading index 1 still
  // gives MainMenu.
  const Case cases[] = {{"MainMenu", 7, "'MainMenu' is registered already"},
                        {"Credits", 1, "build index 1 is taken by 'MainMenu'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    bool ran = false;
    e.scenes.Register(c.name, c.index, [&](engine::Engine&) { ran = true; });
    EXPECT_TRUE(e.log.Contains(c.reason));
    e.LoadSceneNow("MainMenu");
    e.scenes.LoadScene(c.index);
    e.Step(kFrame);
    EXPECT_FALSE(ran) << "the scene registered first keeps its name and index";
  }
  e.scenes.Register("Empty", 20, nullptr);
  EXPECT_TRUE(e.log.Contains("'Empty' has no builder"));
  EXPECT_FALSE(e.scenes.Has("Empty"));
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneBuildsItAfresh) {
  e.LoadSceneNow("GamePlay");
  e.scenes.LoadScene("GamePlay");
  e.Step(kFrame);
  EXPECT_EQ(built, (std::vector<std::string>{"GamePlay", "GamePlay"}));
  // The old copy is torn down once and a new one wakes, so a reload doesn't keep the objects
  // already there.
  EXPECT_EQ(j.CountOf("GamePlay:OnDestroy"), 1);
  EXPECT_EQ(j.CountOf("GamePlay:Awake"), 2);
  EXPECT_EQ(e.sceneRoots().size(), 1u);
}

TEST_F(SceneManagerTest, LastLoadAskedForInAFrameWins) {
  e.scenes.LoadScene("MainMenu");
  // Requests don't queue: this one replaces the first, so MainMenu's builder isn't run at all.
  e.scenes.LoadScene("GamePlay");
  e.Step(kFrame);
  EXPECT_EQ(built, (std::vector<std::string>{"GamePlay"}));
  EXPECT_EQ(e.scenes.activeSceneName(), "GamePlay");
}

} // namespace
