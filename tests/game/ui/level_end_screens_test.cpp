// How a level run ends on screen: the level-complete screens, the game-over dress of the
// penalty pop-up and the level's title on the display, played to as a player does.
#include "game/ui/level_end_screens.hpp"
#include "game/ui/popups.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/game/ads/ads_fixture.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::PunishmentType;

std::unique_ptr<GamePlayFixture> Named(std::vector<game::TileContent> tiles, int index,
                                       const char* name) {
  game::LevelContent level = F::MakeLevel(std::move(tiles));
  level.name = name;
  testing_support::GamePlayOptions o;
  o.content = F::ContentWithLevel(std::move(level), index);
  o.levelIndex = index;
  return std::make_unique<GamePlayFixture>(std::move(o));
}

// The key on tile 1, the door on tile 2: true once the win screen is open.
bool WinFromLevelFourOn(GamePlayFixture& f) {
  return f.StepToObjectiveAndClose() && f.RollAndWalk(1) && f.StepUntilIdle() && f.RollAndWalk(1) &&
         f.StepUntilOpen(f.ui()->popups->winScreen, 5.0);
}

std::string CaptionText(const engine::Button* b) {
  const engine::SceneObject* c = b->gameObject().FindChild("Caption");
  return c->GetComponent<engine::Text>()->text();
}

TEST(LevelEndScreens, TheDisplayNamesTheLevelBeingPlayed) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 3, "Test Cove");
  f->harness().Step();
  EXPECT_EQ(f->ui()->levelTitle->text(), "Level 4 \u00B7 Test Cove");
  EXPECT_EQ(game::LevelTitle(2, ""), "Level 2") << "a level without a name shows its number";
}

TEST(LevelEndScreens, LevelCompleteShowsTheLevelTheRewardAndWhatPlayAgainGivesUp) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 3, "Test Cove");
  ASSERT_TRUE(WinFromLevelFourOn(*f)) << f->lastError();
  const game::LevelEndScreens& ends = *f->ui()->popups->levelEnd;
  EXPECT_EQ(ends.winScreen.title->text(), "LEVEL 4 COMPLETE");
  EXPECT_EQ(ends.winScreen.name->text(), "Test Cove");
  EXPECT_EQ(f->ui()->popups->winScreen->rewardedCoinsText->text(), "200 Coins");
  EXPECT_EQ(ends.winScreen.forfeit->text(), "Play again gives up your 200 coins");
  EXPECT_TRUE(ends.winScreen.forfeit->gameObject().activeInHierarchy());
  EXPECT_EQ(CaptionText(f->ui()->popups->winScreen->btnTwo), "Next level");
  EXPECT_EQ(CaptionText(f->ui()->popups->winScreen->btnOne), "Play again");
  // The burst: the stars leave the title's centre and spread out.
  const engine::SceneObject& sparkle = *ends.winScreen.sparkles[0];
  EXPECT_TRUE(sparkle.activeInHierarchy());
  f->harness().StepSeconds(1.5);
  EXPECT_GT(glm::length(sparkle.localPosition), 300.0f);
}

TEST(LevelEndScreens, TheFirstLevelsScreenOnlyGoesOn) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 0, "Meadow");
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp, 6.0)); // "You got the key"
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
  ASSERT_TRUE(f->StepUntilIdle() && f->RollAndWalk(1));
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->tutorialWinScreen, 5.0));
  const game::LevelEndScreens& ends = *f->ui()->popups->levelEnd;
  EXPECT_EQ(ends.tutorialWinScreen.title->text(), "LEVEL 1 COMPLETE");
  EXPECT_EQ(ends.tutorialWinScreen.name->text(), "Meadow");
  EXPECT_EQ(ends.tutorialWinScreen.forfeit, nullptr) << "nothing to give up";
  EXPECT_EQ(CaptionText(f->ui()->popups->tutorialWinScreen->btnOne), "Next level");
}

TEST(LevelEndScreens, GameOverSaysWhatHappenedAndWhereTheButtonsLead) {
  auto f = Named(
      {Start(), F::Punishment(PunishmentType::GAME_OVER, game::TextureType::LAVA), Key(), Door()},
      3, "Test Cove");
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->punishmentPopup, 5.0));
  EXPECT_EQ(f->PopupText(f->ui()->popups->punishmentPopup), "The game is over")
      << "the message stays";
  const game::LevelEndScreens& ends = *f->ui()->popups->levelEnd;
  EXPECT_TRUE(ends.gameOverDetails->activeInHierarchy());
  EXPECT_EQ(ends.gameOverWhat->text(),
            "Your piece fell into the lava on tile 2 of Level 4 \u00B7 Test Cove.");
  EXPECT_NE(ends.gameOverWayOn->text().find("Play starts level 4 again"), std::string::npos);
  EXPECT_EQ(CaptionText(f->ui()->popups->punishmentPopup->btnOne), "Main menu");
  EXPECT_EQ(CaptionText(f->ui()->popups->punishmentPopup->btnTwo), "Watch ad to go on");
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  f->harness().Step(2);
  EXPECT_EQ(f->engine().scenes.activeSceneName(), "MainMenu");
}

TEST(LevelEndScreens, TheNextPenaltyAfterASkippedGameOverWearsItsOwnDress) {
  ads_test::AdsGameOptions o;
  o.content = F::ContentWithLevel(
      F::MakeLevel({Start(), F::Punishment(PunishmentType::GAME_OVER),
                    F::Punishment(PunishmentType::ENERGY_GET_HALF), Key(), Door()}),
      3);
  ads_test::AdsGame g(o);
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilOpen(g.f.ui()->popups->punishmentPopup, 5.0));
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.f.ClickPopupButton(g.f.ui()->popups->punishmentPopup, 1)) << g.f.lastError();
  ASSERT_TRUE(g.WatchAndClose());
  ASSERT_FALSE(g.f.IsOpen(g.f.ui()->popups->punishmentPopup)) << "the game over was skipped";
  ASSERT_TRUE(g.f.StepUntilIdle());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilOpen(g.f.ui()->popups->punishmentPopup, 5.0));
  EXPECT_EQ(g.f.PopupText(g.f.ui()->popups->punishmentPopup), "The energy will get half");
  EXPECT_FALSE(g.f.ui()->popups->levelEnd->gameOverDetails->activeInHierarchy());
  EXPECT_EQ(CaptionText(g.f.ui()->popups->punishmentPopup->btnOne), "Accept");
  EXPECT_EQ(CaptionText(g.f.ui()->popups->punishmentPopup->btnTwo), "Skip: watch ad");
}

} // namespace
