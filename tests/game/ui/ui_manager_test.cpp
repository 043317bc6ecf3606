/*
 * Each test builds a small scene, acts on its display manager through button clicks or direct
 * calls, steps game time by hand, and then reads labels, positions, stored counts or the time
 * scale. Checks made before any step see where a tween starts, and checks after half a second see
 * where it ends. The home button and its confirmation pop-up are followed through both answers,
 * since they freeze and release the clock that tweens, waits and dice depend on. The last group
 * repeats this in the full game-play scene, where a real roll is under way.
 */
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using engine::vec3;
using ui_test::kBlockIn;
using ui_test::kBlockOut;
using ui_test::UiScene;

// ---- first frame ----

TEST(UiManager, FirstFrameHidesTheFirstHintButtonAndShowsTheAdHintFromLevelFour) {
  // Levels 3 and 4 stand on either side of the boundary for the ad hint; 1 and 6 check that the
  // rule holds further out.
  struct Case {
    int level;
    bool adHintShown;
  };
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{6, true}}) {
    // The level is given when the scene is built, so each case needs a scene of its own.
    UiScene s({.levelnumber = c.level});
    EXPECT_FALSE(s.ui->hints->hintBtn->gameObject().activeSelf()) << "level " << c.level;
    EXPECT_EQ(s.ui->hints->hintBtnWithAd->gameObject().activeSelf(), c.adHintShown)
        << "level " << c.level;
  }
}

TEST(UiManager, SettingsButtonsOpenAndCloseTheSettingsScreenWithoutPausing) {
  UiScene s;
  ASSERT_TRUE(s.h.Click(*s.ui->settingBtn)) << s.h.lastError();
  EXPECT_TRUE(s.ui->popups->SettingScreen->activeSelf());
  // Opening the settings leaves game time running, unlike the home button, which sets the time
  // scale to 0.
  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
  ASSERT_TRUE(s.h.Click(*s.ui->settingCloseBtn)) << s.h.lastError();
  EXPECT_FALSE(s.ui->popups->SettingScreen->activeSelf());
}

// A count of exactly one catches both a button left unwired (0) and one wired twice (2), which
// would run its action twice for a single click.
TEST(UiManager, WiringAddsOneRunTimeListenerPerDisplayButton) {
  UiScene s;
  for (engine::Button* b :
       {s.ui->DiceReRollCheck, s.ui->settingBtn, s.ui->settingCloseBtn, s.ui->home, s.ui->store,
        s.ui->hints->hintBtn, s.ui->hints->revealHintBtn, s.ui->hints->hintBtnWithAd}) {
    EXPECT_EQ(b->onClick.runtimeCount(), 1u) << b->gameObject().name();
  }
}

// ---- dice-number block ----

TEST(UiManager, DiceNumberSlidesInWithTheRollAndOutWithAnEmptyText) {
  UiScene s;
  engine::SceneObject& block = s.ui->readouts->diceNumberBlock->gameObject();
  // Nothing is stepped between this call and the position check, so the check sees the tween's
  // first position and not one already on its way.
  s.ui->readouts->DiceNumberUiUpdate(true, "4");
  EXPECT_EQ(s.ui->readouts->diceNumberText->text(), "4");
  EXPECT_EQ(block.localPosition, kBlockOut); // "in" rewound to its start
  s.h.StepSeconds(0.5);
  EXPECT_EQ(block.localPosition, kBlockIn);

  s.ui->readouts->DiceNumberUiUpdate(false, "");
  EXPECT_EQ(s.ui->readouts->diceNumberText->text(), "");
  EXPECT_EQ(block.localPosition, kBlockIn); // "out" starts where the block is
  s.h.StepSeconds(0.5);
  EXPECT_EQ(block.localPosition, kBlockOut);
}

TEST(UiManager, DiceNumberOutCutsAnInStillUnderWay) {
  UiScene s;
  engine::SceneObject& block = s.ui->readouts->diceNumberBlock->gameObject();
  s.ui->readouts->DiceNumberUiUpdate(true, "6");
  // Three frames leave the block part of the way in. If that tween kept running beside the new
  // one, both would move the block and it could come to rest at the wrong end.
  s.h.Step(3);
  s.ui->readouts->DiceNumberUiUpdate(false, "");
  s.h.StepSeconds(0.5);
  EXPECT_EQ(block.localPosition, kBlockOut);
}

// ---- lock timer ----

TEST(UiManager, LockTimeBringsTheBlockInOnceAndShowsMinutesAndSeconds) {
  UiScene s;
  game::UIText& timer = *s.ui->readouts->timerBlock;
  engine::SceneObject& block = timer.gameObject();
  // A place that is neither end of the tween, so finding the block at kBlockOut afterwards proves
  // that the call moved it there.
  block.localPosition = vec3(7.0f);

  // 75 s is one minute of 60 s and 15 s over, hence "01:15". The raised check flag is what keeps
  // the next call from replaying the tween.
  s.ui->readouts->LockTime(true, 75.0f);
  EXPECT_EQ(timer.dialogue->text(), "01:15");
  EXPECT_TRUE(timer.check);
  EXPECT_EQ(block.localPosition, kBlockOut); // "in" replayed from its start
  s.h.StepSeconds(0.5);
  ASSERT_EQ(block.localPosition, kBlockIn);

  s.ui->readouts->LockTime(true, 74.0f);
  EXPECT_EQ(timer.dialogue->text(), "01:14");
  EXPECT_EQ(block.localPosition, kBlockIn); // not replayed

  s.ui->readouts->LockTime(false, 0.0f);
  EXPECT_FALSE(timer.check);
  EXPECT_EQ(timer.dialogue->text(), "01:14"); // the block is left as it is
  EXPECT_EQ(block.localPosition, kBlockIn);

  // The call with false lowered the flag, so this one counts as a new lock and brings the block in
  // from the start.
  s.ui->readouts->LockTime(true, 15.0f);
  EXPECT_EQ(timer.dialogue->text(), "00:15");
  EXPECT_EQ(block.localPosition, kBlockOut); // "in" again
}

TEST(UiManager, LockTimeRewritesTheLabelOnlyWhenTheShownSecondChanges) {
  UiScene s;
  engine::Text& label = *s.ui->readouts->timerBlock->dialogue;
  // Fractions are cut off: 10.9 and 10.2 both show second 10, so the label's version must not move
  // between them, while 9.8 shows second 9 and is written.
  s.ui->readouts->LockTime(true, 10.9f);
  const uint32_t version = label.version();
  s.ui->readouts->LockTime(true, 10.2f);
  EXPECT_EQ(label.version(), version);
  s.ui->readouts->LockTime(true, 9.8f);
  EXPECT_EQ(label.text(), "00:09");
  // After a reset the same second is written again, even if the label was changed meanwhile.
  s.ui->readouts->LockTime(false, 0.0f);
  // Second 9 was the last one shown. Without the reset, 9.5 would count as unchanged and the label
  // would stay empty.
  label.SetText("");
  s.ui->readouts->LockTime(true, 9.5f);
  EXPECT_EQ(label.text(), "00:09");
}

TEST(UiManager, LockTimeOfANegativeCountShowsZeroAndSaysSo) {
  UiScene s;
  s.ui->readouts->LockTime(true, -3.0f);
  EXPECT_EQ(s.ui->readouts->timerBlock->dialogue->text(), "00:00");
  EXPECT_TRUE(s.h.log().Contains("is not a count of seconds"));
}

TEST(FormatLockTime, WholeMinutesAndSecondsOfAtLeastTwoDigits) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Seconds are cut, not rounded, so 59.99 gives "00:59". There is no hours part: 3600 s gives
  // "60:00", and 6000 s widens the minutes to three digits. Negative and NaN input both show zero.
  const Case cases[] = {
      {75.0f, "01:15"},    {9.0f, "00:09"},
      {0.0f, "00:00"},     {59.99f, "00:59"},
      {60.0f, "01:00"},    {3600.0f, "60:00"},
      {6000.0f, "100:00"}, {0.5f, "00:00"},
      {-3.0f, "00:00"},    {std::numeric_limits<float>::quiet_NaN(), "00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::FormatLockTime(c.seconds), c.shown) << c.seconds;
}

// ---- home ----

TEST(UiManager, HomeConfirmationFreezesWaitsAndTweensUntilTheChoiceToStay) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  // Starting from 2 makes the flying star's arrival visible as a change to 3.
  s.engine().prefs().SetInt("Stars", 2);
  // Taken before the flight starts, so that the half second played before the pause counts towards
  // the 3.8 s checked at the end.
  const double started = s.engine().time.time;
  ui.animations->AnimateStar(3.0f);
  s.h.StepSeconds(0.5);
  ASSERT_TRUE(s.h.Click(*ui.home)) << s.h.lastError();
  EXPECT_TRUE(s.h.log().Contains("Home"));
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  EXPECT_TRUE(ui.popups->warningPopUp->gameObject().activeSelf());
  EXPECT_EQ(UiScene::Info(*ui.popups->warningPopUp), "Are you sure you want to leave the game?");

  const vec3 scale = ui.animations->flyingStar->localScale;
  const double gameTime = s.engine().time.time;
  // Ten seconds is far longer than the whole flight, so a wait that ignored the time scale would
  // have delivered the star by now.
  s.h.StepSeconds(10.0);
  EXPECT_EQ(ui.animations->flyingStar->localScale, scale); // the punch stands still
  EXPECT_EQ(s.engine().time.time, gameTime);
  EXPECT_EQ(s.engine().prefs().GetInt("Stars"), 2); // the flight's waits stand still too

  ASSERT_TRUE(s.h.Click(*ui.popups->warningPopUp->btnTwo)) << s.h.lastError(); // stay
  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
  EXPECT_FALSE(ui.popups->warningPopUp->gameObject().activeSelf());

  s.h.Step();
  EXPECT_NE(ui.animations->flyingStar->localScale, scale);
  // The flight resumes where it stood: the star comes after 3.8 s of play in all.
  ASSERT_TRUE(s.h.StepUntil([&] { return s.engine().prefs().GetInt("Stars") == 3; }, 5.0));
  // The tolerance is half a frame of 1/45 s, about 0.011 s, so an arrival even one frame early or
  // late fails.
  EXPECT_NEAR(s.engine().time.time - started, 3.8, 0.5 / 45.0);
  // The unscaled clock ran on through the pause: 10 s standing still and 3.8 s of play make 13.8
  // s.
  EXPECT_GT(s.engine().time.unscaledTime - started, 13.8);
}

TEST(UiManager, HomeConfirmationLeaveLoadsTheSplashAtNormalSpeed) {
  UiScene s;
  bool splashBuilt = false;
  // Leaving loads a scene by this name, so it has to be registered before the click; the flag
  // shows that its builder really ran.
  s.engine().scenes.Register("splash", 0, [&](engine::Engine&) { splashBuilt = true; });
  ASSERT_TRUE(s.h.Click(*s.ui->home)) << s.h.lastError();
  ASSERT_TRUE(s.h.Click(*s.ui->popups->warningPopUp->btnOne)) << s.h.lastError();
  // The home click had set the scale to 0. If leaving did not restore it, the splash would start
  // frozen.
  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
  EXPECT_TRUE(splashBuilt);
  EXPECT_EQ(s.engine().scenes.activeSceneName(), "splash");
}

// ---- coins for a re-roll ----

TEST(UiManager, InvestCoinsForDiceRedoChargesFiveCoins) {
  UiScene s;
  // Exactly the price, the smallest balance that may pay; it must reach 0 without the refusal
  // pop-up.
  s.engine().prefs().SetInt("Coins", 5);
  s.ui->InvestCoinsForDiceRedo();
  EXPECT_EQ(s.engine().prefs().GetInt("Coins"), 0);
  EXPECT_EQ(s.ui->readouts->coinsNum->text(), "0");
  EXPECT_FALSE(s.ui->popups->oneBtnPopUp->gameObject().activeSelf());
}

TEST(UiManager, InvestCoinsForDiceRedoWithoutFiveCoinsSaysSo) {
  UiScene s;
  // One coin short: nothing may be taken, not even in part.
  s.engine().prefs().SetInt("Coins", 4);
  s.ui->InvestCoinsForDiceRedo();
  EXPECT_EQ(s.engine().prefs().GetInt("Coins"), 4);
  game::OneBtnPopup& popUp = *s.ui->popups->oneBtnPopUp;
  ASSERT_TRUE(popUp.gameObject().activeSelf());
  EXPECT_EQ(UiScene::Info(popUp), "You do not have enough coins");
  EXPECT_EQ(UiScene::Title(popUp), &s.punishmentSprite);
  // One long frame passes 0.2 s with the pop-up open. The frame length is then put back to 1/45 s,
  // otherwise the 0.15 s wait further down would be a single 0.2 s frame.
  s.h.SetFrameTime(0.2);
  s.h.Step();
  s.h.SetFrameTime(1.0 / 45.0);
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_FALSE(popUp.gameObject().activeSelf());

  // The pointer at the dice comes back a short while after the pop-up closes, not in the same
  // moment.
  EXPECT_FALSE(s.ui->readouts->dicePointingCanvas->enabled());
  s.h.StepSeconds(0.15);
  EXPECT_TRUE(s.ui->readouts->dicePointingCanvas->enabled());
}

// ---- in the game-play scene ----

namespace scene {

using testing_support::GamePlayFixture;

// Six tiles, indexed from 0: start, three clues, key, exit door. A roll of 2 from the start ends
// at index 2, the clue "two", short of the key and the door.
game::GameContent PlainLevelAt(int levelIndex) {
  return GamePlayFixture::ContentWithLevel(
      GamePlayFixture::MakeLevel({GamePlayFixture::TileOf(game::TileType::START_TILE),
                                  GamePlayFixture::Clue("one"), GamePlayFixture::Clue("two"),
                                  GamePlayFixture::Clue("three"),
                                  GamePlayFixture::TileOf(game::TileType::KEY),
                                  GamePlayFixture::TileOf(game::TileType::EXITDOOR)}),
      levelIndex);
}

TEST(UiManager, HomeConfirmationInTheGamePlaySceneHoldsARollUntilTheChoiceToStay) {
  GamePlayFixture f(ui_test::GamePlayAt(4, PlainLevelAt(4)));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  game::UiManager& ui = *f.ui();
  // The number is fixed before the tap so that the tile reached at the end is known.
  f.ForceRoll(2);
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  f.harness().StepSeconds(0.3);
  ASSERT_TRUE(f.harness().Click(*ui.home)) << f.harness().lastError();
  ASSERT_TRUE(f.IsOpen(ui.popups->warningPopUp));
  EXPECT_EQ(f.engine().time.timeScale, 0.0f);

  // Taken after the pause began, with the roll 0.3 s old. Unchanged values after five more seconds
  // show that the dice really stand still.
  const engine::quat spin = f.diceObject()->localRotation;
  const vec3 dice = f.diceObject()->WorldPosition();
  f.harness().StepSeconds(5.0);
  EXPECT_EQ(f.diceObject()->localRotation, spin);
  EXPECT_EQ(f.diceObject()->WorldPosition(), dice);
  EXPECT_EQ(f.currentTileIndex(), 0);

  // Index 1 is the second button, which stays; index 0 is the first, which leaves.
  ASSERT_TRUE(f.ClickPopupButton(ui.popups->warningPopUp, 1)) << f.lastError(); // stay
  EXPECT_FALSE(f.IsOpen(ui.popups->warningPopUp));
  EXPECT_EQ(f.engine().time.timeScale, 1.0f);
  // The roll lands, the re-roll window passes and the piece walks the two tiles.
  EXPECT_TRUE(f.harness().StepUntil([&] { return f.currentTileIndex() == 2; }, 15.0));
}

// No splash is registered here, unlike in the small scene's test, so leaving has to find the one
// the fixture provides.
TEST(UiManager, HomeConfirmationInTheGamePlaySceneLeavesForTheSplash) {
  GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  ASSERT_TRUE(f.harness().Click(*f.ui()->home)) << f.harness().lastError();
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->warningPopUp, 0)) << f.lastError();
  f.harness().Step();
  EXPECT_EQ(f.engine().scenes.activeSceneName(), "splash");
  EXPECT_EQ(f.engine().time.timeScale, 1.0f);
}

} // namespace scene

} // namespace
