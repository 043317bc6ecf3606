/*
 * Follows the hints from their introduction to the paid ones. On level 3 the player meets the hint
 * button and gets the key's place free; on levels 4 to 6 a reveal shows the key hint or, with the
 * key held, the exit door hint. A reveal also spends the hint-with-ad button, which Spent reads.
 * The fixture's small scene serves all tests but the last two, which run the game-play scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using ui_test::UiScene;

std::vector<engine::SceneObject*> IntroObjects(const game::UiManager& ui) {
  return {ui.blackscreen, ui.HintButton, ui.PointingHand, ui.HintBackgroundOverlay};
}

// The counterpart of IntroObjects: while the introduction is up that set is on and this one off,
// and the free hint swaps them.
std::vector<engine::SceneObject*> DisplayGroups(const game::UiManager& ui) {
  return {ui.Diceplatform, ui.Stars,         ui.Energy, ui.Coins,
          ui.Settings,     ui.KeyBackground, ui.Footer, ui.diceIsland};
}

void ExpectActive(const std::vector<engine::SceneObject*>& objects, bool active) {
  for (const engine::SceneObject* o : objects)
    EXPECT_EQ(o->activeSelf(), active) << o->name();
}

// True only if all three signs agree. A half-switched button also gives false, so a test for an
// armed button checks the parts one by one.
bool Spent(const game::UiManager& ui) {
  return !ui.activebulb->activeSelf() && ui.deActivebulb->activeSelf() &&
         !ui.hintBtnWithAd->interactable;
}

// ---- level 3: the introduction and the free hint ----

TEST(UiManagerHints, LevelThreeIntroductionHidesTheDisplayUntilTheFreeHint) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  // The first argument turns the introduction on and the second turns the display groups off, as
  // the two checks below show. In spite of its name the method serves level 3.
  ui.Level2HintUI(true, false);
  ExpectActive(IntroObjects(ui), true);
  ExpectActive(DisplayGroups(ui), false);

  const int sounds = s.RewardSounds();
  ASSERT_TRUE(s.h.Click(*ui.hintBtn)) << s.h.lastError();
  ExpectActive(IntroObjects(ui), false);
  ExpectActive(DisplayGroups(ui), true);
  EXPECT_TRUE(ui.level3KeyHint->activeSelf());
  EXPECT_FALSE(ui.level3ExitDoorHint->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds + 1);
  // The hint-with-ad button shows, spent: visible, unlit, not clickable.
  EXPECT_TRUE(ui.hintBtnWithAd->gameObject().activeSelf());
  EXPECT_TRUE(Spent(ui));
  // Click reports false for a button that is not interactable, so a refused press is the expected
  // result.
  EXPECT_FALSE(s.h.Click(*ui.hintBtnWithAd));
}

TEST(UiManagerHints, OnHintBtnClickIsTheFreeHint) {
  UiScene s({.levelnumber = 3});
  s.ui->OnHintBtnClick();
  EXPECT_TRUE(s.ui->level3KeyHint->activeSelf());
  EXPECT_TRUE(Spent(*s.ui));
}

// On level 3 the key hint comes free from the hint button, so this reveal has only the exit door
// to show and needs the key first. Without it nothing may change: no marker, no sound, no spent
// button.
TEST(UiManagerHints, LevelThreeRevealBeforeTheKeyDoesNothing) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  const int sounds = s.RewardSounds();
  ui.Level3OnHintRevealed();
  EXPECT_FALSE(ui.level3ExitDoorHint->activeSelf());
  EXPECT_FALSE(ui.level3KeyHint->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds);
  EXPECT_TRUE(ui.activebulb->activeSelf());
  EXPECT_TRUE(ui.hintBtnWithAd->interactable);
}

TEST(UiManagerHints, LevelThreeRevealWithTheKeyShowsTheExitDoor) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  // The free hint leaves the button spent, so it is enabled again before the reveal; the Spent
  // check at the end then speaks for the reveal.
  ui.RevealFirstHint();
  s.player->hasExitKey = true;
  s.player->EnableHintButtonWithAd(); // the key tile's step, 3.2 s after the key
  const int sounds = s.RewardSounds();
  ui.Level3OnHintRevealed();
  EXPECT_TRUE(ui.level3ExitDoorHint->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds + 1);
  EXPECT_TRUE(Spent(ui));
}

// ---- levels 4 to 6: paid hints ----

TEST(UiManagerHints, PaidHintShowsTheKeyFirstAndTheExitDoorOnceTheKeyIsHeld) {
  // Pointers to members let one test body serve three levels: (ui.*c.reveal)() calls that level's
  // method, and the other two pick its markers.
  struct Case {
    int level;
    void (game::UiManager::*reveal)();
    engine::SceneObject* game::UiManager::*keyHint;
    engine::SceneObject* game::UiManager::*exitDoorHint;
  };
  const Case cases[] = {
      {4, &game::UiManager::Level4OnHintRevealed, &game::UiManager::level4KeyHint,
       &game::UiManager::level4ExitDoorHint},
      {5, &game::UiManager::Level5OnHintRevealed, &game::UiManager::level5KeyHint,
       &game::UiManager::level5ExitDoorHint},
      {6, &game::UiManager::Level6OnHintRevealed, &game::UiManager::level6KeyHint,
       &game::UiManager::level6ExitDoorHint},
  };
  for (const Case& c : cases) {
    // A new scene per level, so no marker, key or spent button carries over.
    UiScene s({.levelnumber = c.level});
    game::UiManager& ui = *s.ui;
    const int sounds = s.RewardSounds();
    (ui.*c.reveal)();
    EXPECT_TRUE((ui.*c.keyHint)->activeSelf()) << "level " << c.level;
    EXPECT_FALSE((ui.*c.exitDoorHint)->activeSelf()) << "level " << c.level;
    EXPECT_TRUE(Spent(ui)) << "level " << c.level;
    EXPECT_EQ(s.RewardSounds(), sounds + 1) << "level " << c.level;

    s.player->hasExitKey = true;
    s.player->EnableHintButtonWithAd(); // the key tile's step, 3.2 s after the key
    (ui.*c.reveal)();
    EXPECT_TRUE((ui.*c.exitDoorHint)->activeSelf()) << "level " << c.level;
    EXPECT_TRUE(Spent(ui)) << "level " << c.level;
  }
}

// The key alone decides which marker shows, not how many hints came before.
TEST(UiManagerHints, KeyFoundBeforeAnyHintMakesTheFirstPaidHintTheExitDoor) {
  UiScene s({.levelnumber = 5});
  game::UiManager& ui = *s.ui;
  s.player->hasExitKey = true;
  ui.Level5OnHintRevealed();
  EXPECT_TRUE(ui.level5ExitDoorHint->activeSelf());
  EXPECT_FALSE(ui.level5KeyHint->activeSelf());
}

TEST(UiManagerHints, HintWithAdButtonSetsOnlyThisLevelsFlag) {
  // Levels 1, 2 and 7 have no flag of their own: there all four must stay false.
  for (int level = 1; level <= 7; ++level) {
    UiScene s({.levelnumber = level});
    game::UiManager& ui = *s.ui;
    ui.OnHintWithAdBtnClick();
    EXPECT_EQ(ui.isLevel3HintAdWatch, level == 3) << "level " << level;
    EXPECT_EQ(ui.isLevel4HintAdWatch, level == 4) << "level " << level;
    EXPECT_EQ(ui.isLevel5HintAdWatch, level == 5) << "level " << level;
    EXPECT_EQ(ui.isLevel6HintAdWatch, level == 6) << "level " << level;
    // No advertisement manager runs in this scene: the click says so and the flag waits.
    EXPECT_TRUE(s.h.log().Contains("no rewarded-ad manager is running")) << "level " << level;
  }
}

TEST(UiManagerHints, ClickOnTheArmedHintWithAdButtonAsksForTheAdvertisement) {
  UiScene s({.levelnumber = 4});
  ASSERT_TRUE(s.h.Click(*s.ui->hintBtnWithAd)) << s.h.lastError();
  EXPECT_TRUE(s.ui->isLevel4HintAdWatch);
}

TEST(UiManagerHints, RevealButtonOfTheHintPopUpAsksTheControllerForTheAdvertisement) {
  UiScene s({.levelnumber = 4});
  s.ui->hintPopup->SetActive(true);
  ASSERT_TRUE(s.h.Click(*s.ui->revealHintBtn)) << s.h.lastError();
  EXPECT_TRUE(s.gc->isHintRevealed);
}

// ---- in the game-play scene ----

TEST(UiManagerHints, LevelThreeOfTheGamePlaySceneTeachesTheFreeHint) {
  // Index 2 is level 3. The introduction is checked after the objective pop-up has been closed.
  testing_support::GamePlayFixture f(ui_test::GamePlayAt(2));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  game::UiManager& ui = *f.ui();
  ExpectActive(IntroObjects(ui), true);
  ExpectActive(DisplayGroups(ui), false);
  EXPECT_FALSE(ui.hintBtnWithAd->gameObject().activeSelf());

  ASSERT_TRUE(f.harness().Click(*ui.hintBtn)) << f.harness().lastError();
  ExpectActive(IntroObjects(ui), false);
  ExpectActive(DisplayGroups(ui), true);
  EXPECT_TRUE(ui.level3KeyHint->activeSelf());
  EXPECT_TRUE(ui.hintBtnWithAd->gameObject().activeSelf());
  EXPECT_TRUE(Spent(ui));
}

TEST(UiManagerHints, LevelFourOfTheGamePlaySceneOffersThePaidHintFromTheStart) {
  testing_support::GamePlayFixture f(ui_test::GamePlayAt(3));
  // One frame first: the manager hides the free hint button during it.
  f.harness().Step();
  EXPECT_TRUE(f.ui()->hintBtnWithAd->gameObject().activeSelf());
  EXPECT_FALSE(f.ui()->hintBtn->gameObject().activeSelf());
}

} // namespace
