// How a level run ends on screen: the level-complete screens, the game-over dress of the
// penalty pop-up and the level's title on the display, played to as a player does.
#include "game/ui/level_end_screens.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/safe_area.hpp"
#include "game/ui/confetti.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/game/ads/ads_fixture.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::PunishmentType;

// Builds a game whose level at the given index has these tiles and this name, and starts it there.
// The index counts from zero while the screens count from one, so index 3 reads as level 4.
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
  // The chain stops at the first step that fails, so lastError tells of that step. The piece must
  // be idle again before the second roll, which carries it from the key to the door.
  return f.StepToObjectiveAndClose() && f.RollAndWalk(1) && f.StepUntilIdle() && f.RollAndWalk(1) &&
         f.StepUntilOpen(f.ui()->popups->winScreen, 5.0);
}

std::string CaptionText(const engine::Button* b) {
  // The button must have a child named Caption with a Text on it; neither is checked for null.
  const engine::SceneObject* c = b->gameObject().FindChild("Caption");
  return c->GetComponent<engine::Text>()->text();
}

TEST(LevelEndScreens, TheDisplayNamesTheLevelBeingPlayed) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 3, "Test Cove");
  f->harness().Step();
  EXPECT_EQ(f->ui()->readouts->levelTitle->text(), "Level 4 \u00B7 Test Cove");
  // Called directly, without a game: an empty name also drops the dot between number and name.
  EXPECT_EQ(game::LevelTitle(2, ""), "Level 2") << "a level without a name shows its number";
}

TEST(LevelEndScreens, LevelCompleteShowsTheLevelTheRewardAndWhatPlayAgainGivesUp) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 3, "Test Cove");
  ASSERT_TRUE(WinFromLevelFourOn(*f)) << f->lastError();
  const game::LevelEndScreens& ends = *f->ui()->popups->levelEnd;
  EXPECT_EQ(ends.winScreen.title->text(), "LEVEL 4 COMPLETE");
  EXPECT_EQ(ends.winScreen.name->text(), "Test Cove");
  EXPECT_EQ(f->ui()->popups->winScreen->rewardedCoinsText->text(), "200 Coins");
  // The forfeit line has to name the same 200 coins that the reward text shows.
  EXPECT_EQ(ends.winScreen.forfeit->text(), "Play again gives up your 200 coins");
  EXPECT_TRUE(ends.winScreen.forfeit->gameObject().activeInHierarchy());
  EXPECT_EQ(CaptionText(f->ui()->popups->winScreen->btnTwo), "Next level");
  EXPECT_EQ(CaptionText(f->ui()->popups->winScreen->btnOne), "Play again");
  // The burst: the stars leave the title's centre and spread out.
  const engine::SceneObject& sparkle = *ends.winScreen.sparkles[0];
  EXPECT_TRUE(sparkle.activeInHierarchy());
  f->harness().StepSeconds(1.5);
  // The length of the local position is the distance from the parent's origin, so the star must
  // have flown more than 300 units out, in whatever direction.
  EXPECT_GT(glm::length(sparkle.localPosition), 300.0f);
}

TEST(LevelEndScreens, TheFirstLevelsScreenOnlyGoesOn) {
  auto f = Named({Start(), Key(), Door(), Plain()}, 0, "Meadow");
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  // Level 1 shows this pop-up after the key's flight. It has to be closed before the piece can go
  // on to the door.
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp, 6.0)); // "You got the key"
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
  ASSERT_TRUE(f->StepUntilIdle() && f->RollAndWalk(1));
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->tutorialWinScreen, 5.0));
  const game::LevelEndScreens& ends = *f->ui()->popups->levelEnd;
  EXPECT_EQ(ends.tutorialWinScreen.title->text(), "LEVEL 1 COMPLETE");
  EXPECT_EQ(ends.tutorialWinScreen.name->text(), "Meadow");
  // The pointer itself is null on this screen, so code that fills in the forfeit text must check
  // it first.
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
  // The text counts tiles from one: the lava lies at index 1 and reads as tile 2.
  EXPECT_EQ(ends.gameOverWhat->text(),
            "Your piece fell into the lava on tile 2 of Level 4 \u00B7 Test Cove.");
  // Only this phrase is fixed, so the rest of the sentence may be reworded without breaking the
  // test.
  EXPECT_NE(ends.gameOverWayOn->text().find("Play starts level 4 again"), std::string::npos);
  EXPECT_EQ(CaptionText(f->ui()->popups->punishmentPopup->btnOne), "Main menu");
  EXPECT_EQ(CaptionText(f->ui()->popups->punishmentPopup->btnTwo), "Watch ad to go on");
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->punishmentPopup, 0)) << f->lastError();
  // The change of scene is given two frames after the click.
  f->harness().Step(2);
  EXPECT_EQ(f->engine().scenes.activeSceneName(), "MainMenu");
}

TEST(LevelEndScreens, TheNextPenaltyAfterASkippedGameOverWearsItsOwnDress) {
  ads_test::AdsGameOptions o;
  // Both penalties use the same pop-up: a roll of 1 meets the game over, the next roll of 1 the
  // halved energy. Whatever the first one changed in the pop-up has to be undone for the second.
  o.content = F::ContentWithLevel(
      F::MakeLevel({Start(), F::Punishment(PunishmentType::GAME_OVER),
                    F::Punishment(PunishmentType::ENERGY_GET_HALF), Key(), Door()}),
      3);
  ads_test::AdsGame g(o);
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilOpen(g.f.ui()->popups->punishmentPopup, 5.0));
  // The advertisement must have loaded before the second button is clicked, since that button
  // shows it at once.
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.f.ClickPopupButton(g.f.ui()->popups->punishmentPopup, 1)) << g.f.lastError();
  ASSERT_TRUE(g.WatchAndClose());
  // Also makes the later wait meaningful: a pop-up still open from the game over would satisfy
  // StepUntilOpen immediately.
  ASSERT_FALSE(g.f.IsOpen(g.f.ui()->popups->punishmentPopup)) << "the game over was skipped";
  ASSERT_TRUE(g.f.StepUntilIdle());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilOpen(g.f.ui()->popups->punishmentPopup, 5.0));
  EXPECT_EQ(g.f.PopupText(g.f.ui()->popups->punishmentPopup), "The energy will get half");
  // Details hidden and both captions back to those of an ordinary penalty: the three things that
  // the game over dresses differently.
  EXPECT_FALSE(g.f.ui()->popups->levelEnd->gameOverDetails->activeInHierarchy());
  EXPECT_EQ(CaptionText(g.f.ui()->popups->punishmentPopup->btnOne), "Accept");
  EXPECT_EQ(CaptionText(g.f.ui()->popups->punishmentPopup->btnTwo), "Skip: watch ad");
}

} // namespace

namespace {

// The screen rectangle of a display element.
engine::ScreenRect RectOnScreen(const engine::SceneObject& o) {
  // The object must have a RectTransform, as the pointer is used without a check.
  const auto* rt = o.GetComponent<engine::RectTransform>();
  const engine::vec2 c = rt->ScreenCenter();
  const engine::vec2 half = rt->ScreenSize() * 0.5f;
  return {c - half, c + half};
}

// Strict, so a star that just touches the title's edge does not count as lying over it.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A won level, watched frame by frame from the moment its screen opens: the reward counts up
// to what the game pays and ends on it exactly, confetti falls behind the panel within the
// safe area and is gone again, and the stars come to rest beside the title, never over it.
// With Reduce motion (switched on in the settings, as a player does) the stars and the reward
// are shown at once and nothing flies.
TEST(LevelEndScreens, AWinCountsTheRewardUpThrowsConfettiAndSetsTheStarsBesideTheTitle) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "Reduce motion" : "full motion");
    auto f = Named({Start(), Key(), Door(), Plain()}, 0, "Meadow");
    ASSERT_TRUE(f->StepToObjectiveAndClose());
    // Switched on before the level is won, so the setting is already in force when the win screen
    // opens.
    if (reduced) {
      ASSERT_TRUE(f->harness().Click(*f->ui()->settingBtn));
      f->harness().Step();
      ASSERT_TRUE(f->harness().Click(
          *f->harness().Get("ReduceMotionToggle").GetComponent<engine::Button>()));
      ASSERT_TRUE(f->harness().Click(*f->ui()->settingCloseBtn));
      f->harness().Step();
    }
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp, 6.0)); // "You got the key"
    ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
    ASSERT_TRUE(f->StepUntilIdle() && f->RollAndWalk(1));
    game::UiPopUp* screen = f->ui()->popups->tutorialWinScreen;
    ASSERT_TRUE(f->StepUntilOpen(screen, 5.0));
    const game::LevelEndScreens::WinScreenParts& parts =
        f->ui()->popups->levelEnd->tutorialWinScreen;
    // A copy, so that the text can be compared with itself after the count has run.
    const std::string paid = screen->rewardedCoinsText->text();
    ASSERT_EQ(paid, "50 Coins");
    engine::SceneObject& panel = *screen->gameObject().FindChild("Panel");
    // The panel's own label does the counting. It is a different text from rewardedCoinsText,
    // which holds the amount paid and must not change.
    const engine::Text& counted = *panel.FindChild("CoinsText")->GetComponent<engine::Text>();

    std::vector<std::string> shownCounts;
    int mostConfetti = 0;
    std::string outside;
    const engine::ScreenRect safe = f->engine().SafeArea();
    // With frames of 1/45 s, 200 frames are about 4.4 s, in which the count, the confetti and the
    // stars must all have finished.
    for (int frame = 0; frame < 200; ++frame) {
      f->harness().Step();
      // Keeps a text only when it differs from the one before, so the list holds the steps of the
      // count and not one entry for each frame. A number that came back later would still be
      // recorded.
      if (shownCounts.empty() || shownCounts.back() != counted.text())
        shownCounts.push_back(counted.text());
      int falling = 0;
      for (const engine::SceneObject* piece : parts.confetti->pieces()) {
        if (!piece->activeInHierarchy())
          continue;
        ++falling;
        // Each active piece must lie wholly inside the safe area, with half a unit allowed for
        // rounding. The name of an offending piece is kept for the message.
        if (!safe.Contains(RectOnScreen(*piece), 0.5f))
          outside = piece->name();
      }
      // The peak over all frames, as the pieces need not all be in the air when the loop ends.
      mostConfetti = std::max(mostConfetti, falling);
    }
    EXPECT_EQ(counted.text(), paid) << "the count ends on what the game pays";
    EXPECT_EQ(screen->rewardedCoinsText->text(), paid) << "the paid amount itself is untouched";
    // Below any real amount, so a first reading of 0 passes.
    int last = -1;
    for (const std::string& s : shownCounts) {
      // std::stoi reads the leading number and ignores the rest: "50 Coins" gives 50.
      const int value = std::stoi(s);
      EXPECT_GE(value, last) << s << " counts down";
      last = value;
    }
    if (reduced) {
      // A single entry means that the label showed the full amount from the first frame on.
      EXPECT_EQ(shownCounts, std::vector<std::string>{paid});
      EXPECT_EQ(mostConfetti, 0);
    } else {
      EXPECT_EQ(shownCounts.front(), "0 Coins");
      // The amount is 50, so five different texts already rule out a jump from 0 to the end.
      EXPECT_GE(shownCounts.size(), 5u) << "it counts up, not in one jump";
      EXPECT_GE(mostConfetti, game::Confetti::kPieces / 2);
      EXPECT_EQ(outside, "") << "a piece of confetti left the safe area";
    }
    // Holds in both rounds: with reduced motion no burst has started, otherwise it has ended.
    EXPECT_FALSE(parts.confetti->falling()) << "the burst is over";

    const engine::ScreenRect title = RectOnScreen(parts.title->gameObject());
    int beside = 0;
    for (const engine::SceneObject* star : parts.sparkles) {
      // Stars that flew out are either switched off or shrunk to under a twentieth of their size;
      // what remains are the resting ones.
      if (!star->activeInHierarchy() || star->localScale.x < 0.05f)
        continue; // one of those that flew out and went
      SCOPED_TRACE(star->name());
      const engine::ScreenRect r = RectOnScreen(*star);
      EXPECT_FALSE(Overlap(r, title)) << "a star over the title";
      // The star's middle must fall within the title's height. Together with the overlap check
      // this leaves only the places to its left and right.
      const float mid = (r.min.y + r.max.y) * 0.5f;
      EXPECT_GT(mid, title.min.y) << "beside the title, not above or below it";
      EXPECT_LT(mid, title.max.y);
      ++beside;
    }
    // An exact count: without it the loop would also pass if no star had stayed.
    EXPECT_EQ(beside, static_cast<int>(game::LevelEndScreens::kRestingStars));
  }
}

} // namespace
