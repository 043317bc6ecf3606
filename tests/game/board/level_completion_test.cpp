/*
 * Plays small levels to the end and checks what a win does: which screen opens, how many coins it
 * promises and pays, which level index is stored and where the player goes next. WinLevel does the
 * common part, rolling onto the key and then onto the door, and waits for the win screen a test
 * names. The tests then press a button or call LoadNextLevel and read coins and preferences.
 * Stored level indexes count from 0 while levelnumber counts from 1, so a stored 1 means level 2.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_text.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;

// Level 3 opens on the hint introduction, whose button gives the free hint; its first roll
// ends in the re-roll overlay, whose button rolls again, and that roll is read. True once the
// piece has walked.
bool FirstRollOfLevelThree(GamePlayFixture& f, int steps) {
  game::UiManager& ui = *f.ui();
  if (!f.harness().Click(*ui.hints->hintBtn))
    return false;
  f.ForceRoll(steps);
  if (!f.TapDice())
    return false;
  if (!f.harness().StepUntil([&] { return ui.DiceReRollCheckRedo->gameObject().activeSelf(); },
                             5.0))
    return false;
  if (!f.harness().Click(*ui.DiceReRollCheckRedo))
    return false;
  game::Player* p = f.player();
  // Two waits are needed: right after the press the piece may not be walking yet, so waiting only
  // for the end of the walk could succeed before it has begun.
  return f.harness().StepUntil([p] { return p->isWalking(); }, 5.0) &&
         f.harness().StepUntil([p] { return !p->isWalking(); }, 10.0);
}

// Finds the key on tile 1 and stops on the door on tile 2; true once the win screen is open.
bool WinLevel(GamePlayFixture& f, game::UiPopUp* winScreen) {
  if (!f.StepToObjectiveAndClose())
    return false;
  const game::LevelPlan& plan = f.controller()->Plan();
  if (!(plan.rollStyle == game::RollStyle::RerollLesson ? FirstRollOfLevelThree(f, 1)
                                                        : f.RollAndWalk(1)))
    return false;
  if (plan.Teaches(game::TutorialStep::ExplainKey)) {
    // On level 1 the key's flight ends with its own pop-up.
    if (!f.StepUntilOpen(f.ui()->popups->oneBtnPopUp, 6.0) ||
        !f.ClickPopupButton(f.ui()->popups->oneBtnPopUp))
      return false;
  }
  // The key stands on tile 1, so a second roll of 1 ends on tile 2, the door. The piece must be
  // idle before it is rolled again, and the chain stops at the first step that fails.
  return f.StepUntilIdle() && f.RollAndWalk(1) && f.StepUntilOpen(winScreen, 5.0);
}

// The level under test at `index`, with a small level after it so there is a next one.
std::unique_ptr<GamePlayFixture> PlayWithNext(int index) {
  testing_support::GamePlayOptions o;
  o.content = F::ContentWithLevel(F::MakeLevel({Start(), Key(), Door(), Plain()}), index);
  // Going on from the last level leads to the main menu, so a test that expects the next level to
  // load needs this one behind the level it plays.
  o.content->levels.push_back(F::MakeLevel({Start(), Key(), Door()}));
  o.levelIndex = index;
  return std::make_unique<GamePlayFixture>(std::move(o));
}

TEST(LevelComplete, LevelOneGoesOnWithoutAnAdvertisementAndPaysFifty) {
  auto f = PlayWithNext(0);
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->tutorialWinScreen)) << f->lastError();
  game::GameController& gc = *f->controller();
  EXPECT_TRUE(gc.isGameWin);
  EXPECT_EQ(f->ui()->popups->tutorialWinScreen->rewardedCoinsText->text(), "50 Coins");
  EXPECT_EQ(f->ui()->readouts->objectiveTexts->objectiveTexts[1]->text(),
            "<s color=#FF0000>Locate the Exit Tile</s>");
  EXPECT_FALSE(f->tile(2)->isOccupied) << "the winning door is not marked";
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->tutorialWinScreen)) << f->lastError();
  EXPECT_EQ(Coins(*f), 50);
  EXPECT_EQ(f->engine().prefs().GetInt("STARTING_LEVEL"), 1);
  EXPECT_EQ(f->engine().prefs().GetInt("LAST_LEVEL"), 1);
  // Two frames let the next scene load. gc still refers to the controller of the scene left
  // behind, so the controller is fetched again and checked for null before use.
  f->harness().Step(2);
  ASSERT_NE(f->controller(), nullptr);
  EXPECT_EQ(f->controller()->levelnumber, 2) << "the scene reloaded on the next level";
}

TEST(LevelComplete, CoinsOfEachLevelShowOnTheWinScreen) {
  struct Case {
    int index;
    const char* coins;
  };
  // The expected coins are 50 times the level number, which is the index plus one: index 4 is
  // level 5, and 5 * 50 = 250.
  for (const Case c :
       {Case{1, "100 Coins"}, Case{2, "150 Coins"}, Case{4, "250 Coins"}, Case{5, "300 Coins"}}) {
    auto f = Play({Start(), Key(), Door(), Plain()}, c.index);
    ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen))
        << "index " << c.index << ": " << f->lastError();
    EXPECT_EQ(f->ui()->popups->winScreen->rewardedCoinsText->text(), c.coins);
  }
}

// Rolls by hand instead of through WinLevel, whose wait of up to 5 s would hide a late screen.
// Nothing is stepped after the last RollAndWalk, so the screen must already be open when the walk
// ends.
TEST(LevelComplete, StrikesTheObjectiveAtOnceAndOpensTheScreenAFifthOfASecondLater) {
  auto f = Play({Start(), Key(), Door(), Plain()}, 3);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1));
  ASSERT_TRUE(f->StepUntilIdle());
  ASSERT_TRUE(f->RollAndWalk(1)); // walk ends 0.5 s after the landing, the win 0.2 s after it
  EXPECT_TRUE(f->controller()->isGameWin);
  EXPECT_TRUE(f->IsOpen(f->ui()->popups->winScreen));
  EXPECT_EQ(f->ui()->readouts->objectiveTexts->objectiveTexts[1]->text(),
            "<s color=#FF0000>Locate the Exit Tile</s>");
}

TEST(LevelComplete, SunRaysTurnThirtySixDegreesASecond) {
  auto f = Play({Start(), Key(), Door(), Plain()}, 3);
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen));
  engine::SceneObject& rays = *f->ui()->winScreenSunRays;
  const float before = engine::EulerFromQuat(rays.localRotation).z;
  f->harness().StepSeconds(2.0);
  const float after = engine::EulerFromQuat(rays.localRotation).z;
  // Two seconds at 36 degrees give 72. The difference is wrapped because an Euler angle jumps at
  // the end of its range: from 170 to -118 is -288, which wraps to 72.
  EXPECT_NEAR(engine::WrapAngle(after - before), 72.0f, 1.0f);
}

TEST(LevelComplete, PlayAgainReplaysWithoutPaying) {
  auto f = Play({Start(), Key(), Door(), Plain()}, 2);
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->winScreen, 0));
  f->harness().Step(2);
  EXPECT_EQ(Coins(*f), 0);
  EXPECT_EQ(f->controller()->levelnumber, 3);
  EXPECT_FALSE(f->engine().prefs().HasKey("LAST_LEVEL"));
}

// The two preferences move differently: STARTING_LEVEL follows the player to index 2, while
// LAST_LEVEL keeps the larger of 4 and 2. The 100 coins of level 2 are added to the 10 already
// held.
TEST(LevelComplete, GoingOnNeverLowersTheHighestLevelReached) {
  auto f = PlayWithNext(1);
  f->engine().prefs().SetInt("LAST_LEVEL", 4);
  f->engine().prefs().SetInt("Coins", 10);
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen));
  f->controller()->LoadNextLevel(); // as the interstitial's close does
  EXPECT_EQ(f->engine().prefs().GetInt("STARTING_LEVEL"), 2);
  EXPECT_EQ(f->engine().prefs().GetInt("LAST_LEVEL"), 4);
  EXPECT_EQ(Coins(*f), 110);
}

// The reward is still paid after the final level, but STARTING_LEVEL stays at 5, since an index of
// 6 would name no level.
TEST(LevelComplete, TheLastLevelLeadsToTheMainMenuAndKeepsItsIndex) {
  auto f = Play({Start(), Key(), Door(), Plain()}, 5); // level 6 of six
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen));
  f->controller()->LoadNextLevel();
  EXPECT_EQ(Coins(*f), 300);
  EXPECT_TRUE(f->harness().log().Contains("You not have more levels to play"));
  ASSERT_TRUE(f->harness().StepUntil(
      [&] { return f->engine().scenes.activeSceneName() == "MainMenu"; }, 1.0));
  EXPECT_EQ(f->engine().prefs().GetInt("STARTING_LEVEL"), 5);
}

// Button 1 goes on to the next level. Coins are paid for going on, not for the win, so a press
// refused for lack of a connection leaves them at 0 and the win screen open.
TEST(LevelComplete, NextLevelWithoutInternetShowsTheNoticeAndPaysNothing) {
  auto f = Play({Start(), Key(), Door(), Plain()}, 2);
  f->engine().network.Force(false);
  ASSERT_TRUE(WinLevel(*f, f->ui()->popups->winScreen));
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->winScreen, 1));
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "OOPS! INTERNET CONNECTION IS REQUIRED");
  EXPECT_TRUE(f->IsOpen(f->ui()->popups->winScreen));
  EXPECT_EQ(Coins(*f), 0);
}

// Eight levels that only their file describes, each with a reward of its own: the player wins
// them one after another, and going on from each win screen pays what that screen showed.
TEST(LevelComplete, EachLevelOfALongerFilePaysWhatItsWinScreenShows) {
  // The amounts do not follow 50 times the level number, so a reward worked out from the number
  // would fail at once: level 1 would pay 50, not 70. The 0 covers a level that pays nothing.
  const int rewards[] = {70, 0, 999, 65, 120, 5, 333, 40};
  std::string levels;
  for (const int reward : rewards) {
    levels += std::string(levels.empty() ? "" : ",") + R"({"name": "Far", "reward": )" +
              std::to_string(reward) +
              R"(, "endsWithAd": false, "rolls": {"style": "free", "scripted": []},
                 "hints": "none", "tutorial": [],
                 "tiles": [{"kind": "START_TILE"}, {"kind": "KEY"}, {"kind": "EXITDOOR"},
                           {"kind": "None"}]})";
  }
  GamePlayFixture f({.content = F::ParseContent(R"({"levels": [)" + levels + "]}")});
  int paid = 0;
  for (size_t i = 0; i < std::size(rewards); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    ASSERT_NE(f.controller(), nullptr);
    ASSERT_TRUE(WinLevel(f, f.ui()->popups->tutorialWinScreen)) << f.lastError();
    ASSERT_EQ(f.controller()->levelnumber, static_cast<int>(i) + 1);
    const std::string shown = f.ui()->popups->tutorialWinScreen->rewardedCoinsText->text();
    EXPECT_EQ(shown, std::to_string(rewards[i]) + " Coins");
    ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->tutorialWinScreen)) << f.lastError();
    paid += rewards[i];
    EXPECT_EQ(Coins(f), paid) << "after a win screen that showed " << shown;
    f.harness().Step(2);
  }
  EXPECT_TRUE(f.harness().StepUntil(
      [&] { return f.engine().scenes.activeSceneName() == "MainMenu"; }, 1.0));
}

} // namespace
