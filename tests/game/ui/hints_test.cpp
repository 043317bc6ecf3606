/*
 * Checks which hint objects show at each stage, first in a small scene with the display alone and
 * then in the whole game-play scene. In the small scene a test sets the level number and the
 * player's key by hand, calls a hint method or clicks a button, and compares the objects' active
 * flags through the helpers below. Two things decide what a reveal shows: the level, and whether
 * the key is held. A shown hint leaves the hint-with-ad button spent, so a test that wants a
 * second hint arms the button again in between. Requests for an advertisement are recognised by
 * their line in the log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using ui_test::UiScene;

// Together with DisplayGroups this covers the swap on level 3: one list is active while the other
// is hidden, and the free hint turns both around.
std::vector<engine::SceneObject*> IntroObjects(const game::UiManager& ui) {
  return {ui.hints->blackscreen, ui.hints->HintButton, ui.hints->PointingHand,
          ui.hints->HintBackgroundOverlay};
}

std::vector<engine::SceneObject*> DisplayGroups(const game::UiManager& ui) {
  return {ui.hints->Diceplatform, ui.hints->Stars,         ui.hints->Energy, ui.hints->Coins,
          ui.hints->Settings,     ui.hints->KeyBackground, ui.hints->Footer, ui.hints->diceIsland};
}

// Uses EXPECT, so one run names every object in the wrong state. activeSelf is the object's own
// flag: a hidden parent does not change the result.
void ExpectActive(const std::vector<engine::SceneObject*>& objects, bool active) {
  for (const engine::SceneObject* o : objects)
    EXPECT_EQ(o->activeSelf(), active) << o->name();
}

// True only if all three signs agree: lit bulb off, unlit bulb on, button not clickable. A single
// differing sign gives false, which is why one test below looks at the signs one by one.
bool Spent(const game::UiManager& ui) {
  return !ui.hints->activebulb->activeSelf() && ui.hints->deActivebulb->activeSelf() &&
         !ui.hints->hintBtnWithAd->interactable;
}

// ---- level 3: the introduction and the free hint ----

TEST(Hints, LevelThreeIntroductionHidesTheDisplayUntilTheFreeHint) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  ui.hints->Level2HintUI(true, false);
  ExpectActive(IntroObjects(ui), true);
  ExpectActive(DisplayGroups(ui), false);

  // Sounds are compared with a count taken just before the action, so those played while the scene
  // was set up do not matter.
  const int sounds = s.RewardSounds();
  ASSERT_TRUE(s.h.Click(*ui.hints->hintBtn)) << s.h.lastError();
  ExpectActive(IntroObjects(ui), false);
  ExpectActive(DisplayGroups(ui), true);
  EXPECT_TRUE(ui.hints->KeyHintOf(3)->activeSelf());
  EXPECT_FALSE(ui.hints->ExitDoorHintOf(3)->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds + 1);
  // The hint-with-ad button shows, spent: visible, unlit, not clickable.
  EXPECT_TRUE(ui.hints->hintBtnWithAd->gameObject().activeSelf());
  EXPECT_TRUE(Spent(ui));
  // The click itself must fail, as the button is visible but no longer interactable.
  EXPECT_FALSE(s.h.Click(*ui.hints->hintBtnWithAd));
}

TEST(Hints, OnHintBtnClickIsTheFreeHint) {
  UiScene s({.levelnumber = 3});
  s.ui->hints->OnHintBtnClick();
  EXPECT_TRUE(s.ui->hints->KeyHintOf(3)->activeSelf());
  EXPECT_TRUE(Spent(*s.ui));
}

TEST(Hints, LevelThreeRevealBeforeTheKeyDoesNothing) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  const int sounds = s.RewardSounds();
  // On level 3 the key hint belongs to the free hint, so a reveal without the key has nothing to
  // show. It must not use up the button or play the sound either.
  ui.hints->OnLevelHintRevealed();
  EXPECT_FALSE(ui.hints->ExitDoorHintOf(3)->activeSelf());
  EXPECT_FALSE(ui.hints->KeyHintOf(3)->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds);
  EXPECT_TRUE(ui.hints->activebulb->activeSelf());
  EXPECT_TRUE(ui.hints->hintBtnWithAd->interactable);
}

TEST(Hints, LevelThreeRevealWithTheKeyShowsTheExitDoor) {
  UiScene s({.levelnumber = 3});
  game::UiManager& ui = *s.ui;
  ui.hints->RevealFirstHint();
  // Set by hand, since no key tile is walked on here; the button has to be armed separately on the
  // next line.
  s.player->hasExitKey = true;
  s.player->EnableHintButtonWithAd(); // the key tile's step, 3.2 s after the key
  const int sounds = s.RewardSounds();
  ui.hints->OnLevelHintRevealed();
  EXPECT_TRUE(ui.hints->ExitDoorHintOf(3)->activeSelf());
  EXPECT_EQ(s.RewardSounds(), sounds + 1);
  EXPECT_TRUE(Spent(ui));
}

// ---- levels 4 on: paid hints ----

TEST(Hints, PaidHintShowsTheKeyFirstAndTheExitDoorOnceTheKeyIsHeld) {
  // A new scene for each level, so no hint or spent button carries over from the level before.
  for (const int level : {4, 5, 6, 7}) {
    UiScene s({.levelnumber = level});
    game::UiManager& ui = *s.ui;
    engine::SceneObject* keyHint = ui.hints->KeyHintOf(level);
    engine::SceneObject* exitDoorHint = ui.hints->ExitDoorHintOf(level);
    const int sounds = s.RewardSounds();
    ui.hints->OnLevelHintRevealed();
    EXPECT_TRUE(keyHint->activeSelf()) << "level " << level;
    EXPECT_FALSE(exitDoorHint->activeSelf()) << "level " << level;
    EXPECT_TRUE(Spent(ui)) << "level " << level;
    EXPECT_EQ(s.RewardSounds(), sounds + 1) << "level " << level;

    // The same reveal call now takes the other branch: only the key has changed, and the button is
    // armed again so that Spent below speaks of the second hint.
    s.player->hasExitKey = true;
    s.player->EnableHintButtonWithAd(); // the key tile's step, 3.2 s after the key
    ui.hints->OnLevelHintRevealed();
    EXPECT_TRUE(exitDoorHint->activeSelf()) << "level " << level;
    EXPECT_TRUE(Spent(ui)) << "level " << level;
  }
}

TEST(Hints, ALevelWithoutHintsRevealsNothing) {
  UiScene s({.levelnumber = 2});
  game::UiManager& ui = *s.ui;
  const int sounds = s.RewardSounds();
  ui.hints->OnLevelHintRevealed();
  EXPECT_EQ(s.RewardSounds(), sounds);
  EXPECT_FALSE(Spent(ui));
  // Levels 3 to 7 are the ones with hint objects, so this makes sure that level 2 does not light
  // up another level's hint.
  for (int level = 3; level <= 7; ++level)
    EXPECT_FALSE(ui.hints->KeyHintOf(level)->activeSelf()) << "level " << level;
}

TEST(Hints, KeyFoundBeforeAnyHintMakesTheFirstPaidHintTheExitDoor) {
  UiScene s({.levelnumber = 5});
  game::UiManager& ui = *s.ui;
  // Holding the key is enough by itself; no key hint has to come before the exit door's.
  s.player->hasExitKey = true;
  ui.hints->OnLevelHintRevealed();
  EXPECT_TRUE(ui.hints->ExitDoorHintOf(5)->activeSelf());
  EXPECT_FALSE(ui.hints->KeyHintOf(5)->activeSelf());
}

// No advertisement manager runs in this scene: a request says so where it would ask for one.
TEST(Hints, ClickOnTheArmedHintWithAdButtonAsksForTheAdvertisement) {
  UiScene s({.levelnumber = 4});
  ASSERT_TRUE(s.h.Click(*s.ui->hints->hintBtnWithAd)) << s.h.lastError();
  // The method's name in the message tells this path from the one through the pop-up's reveal
  // button, which logs RevealHintAd.
  EXPECT_TRUE(s.h.log().Contains("OnHintWithAdBtnClick: no rewarded-ad manager is running"));
}

TEST(Hints, RevealButtonOfTheHintPopUpAsksTheControllerForTheAdvertisement) {
  UiScene s({.levelnumber = 4});
  // Opened directly, because the reveal button lies inside this pop-up.
  s.ui->popups->hintPopup->SetActive(true);
  ASSERT_TRUE(s.h.Click(*s.ui->hints->revealHintBtn)) << s.h.lastError();
  EXPECT_TRUE(s.h.log().Contains("RevealHintAd: no rewarded-ad manager is running"));
}

// ---- in the game-play scene ----

TEST(Hints, LevelThreeOfTheGamePlaySceneTeachesTheFreeHint) {
  // The argument is an index from zero: 2 is level 3.
  testing_support::GamePlayFixture f(ui_test::GamePlayAt(2));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  game::UiManager& ui = *f.ui();
  ExpectActive(IntroObjects(ui), true);
  ExpectActive(DisplayGroups(ui), false);
  // The paid button stays away until the free hint has been used.
  EXPECT_FALSE(ui.hints->hintBtnWithAd->gameObject().activeSelf());

  ASSERT_TRUE(f.harness().Click(*ui.hints->hintBtn)) << f.harness().lastError();
  ExpectActive(IntroObjects(ui), false);
  ExpectActive(DisplayGroups(ui), true);
  EXPECT_TRUE(ui.hints->KeyHintOf(3)->activeSelf());
  EXPECT_TRUE(ui.hints->hintBtnWithAd->gameObject().activeSelf());
  EXPECT_TRUE(Spent(ui));
}

TEST(Hints, LevelFourOfTheGamePlaySceneOffersThePaidHintFromTheStart) {
  testing_support::GamePlayFixture f(ui_test::GamePlayAt(3));
  // One frame is enough: the button is there before the objective is closed.
  f.harness().Step();
  EXPECT_TRUE(f.ui()->hints->hintBtnWithAd->gameObject().activeSelf());
  EXPECT_FALSE(f.ui()->hints->hintBtn->gameObject().activeSelf());
}

} // namespace
