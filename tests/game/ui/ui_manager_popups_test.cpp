/*
 * Pins down how EnableDisablePopUps shows and hides pop-ups and how a panel flies in. A call
 * stores the kind unless it is None, and on showing writes the texts and takes the callbacks if
 * the layout fits; the title picture is chosen as the pop-up turns active. The fly-in puts the
 * inner panel over the piece's tile at a tenth of its size, then moves targetPopUp toward
 * defaultPos frame by frame while test is true. Tests that need the panel at rest step one long
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using game::GenericPopTypeEnum;
using game::PopupType;
using ui_test::UiScene;

// The fifth argument is the one that shows or hides the pop-up. The coins text is left empty;
// kind, message and callback are what the tests vary.
void OpenOne(UiScene& s, GenericPopTypeEnum kind, std::string_view info, game::Callback action) {
  s.ui->EnableDisablePopUps(s.ui->oneBtnPopUp, PopupType::ONE_BTN, kind, false, true, "", info,
                            std::move(action));
}

// z is left out of the scale check: the flight sets the panel's z scale to 0, so only x and y
// follow the given scale.
void ExpectAt(const engine::SceneObject& o, vec2 screen, float scale) {
  EXPECT_NEAR(o.WorldPosition().x, screen.x, 0.01f) << o.name();
  EXPECT_NEAR(o.WorldPosition().y, screen.y, 0.01f) << o.name();
  EXPECT_NEAR(o.localScale.x, scale, 1e-4f) << o.name();
  EXPECT_NEAR(o.localScale.y, scale, 1e-4f) << o.name();
}

// ---- title kinds ----

TEST(UiManagerPopUps, RewardAfterPunishmentShowsTheRewardTitle) {
  UiScene s;
  OpenOne(s, GenericPopTypeEnum::PUNISHMENT, "Move 2 steps backwards", [] {});
  EXPECT_EQ(UiScene::Title(*s.ui->oneBtnPopUp), &s.punishmentSprite);
  // Hidden directly and not through the manager, since a hiding call can store a kind too. It must
  // be closed because an open pop-up keeps its picture.
  s.ui->oneBtnPopUp->gameObject().SetActive(false);
  OpenOne(s, GenericPopTypeEnum::REWARD, "You got an extra energy bar", [] {});
  EXPECT_EQ(UiScene::Title(*s.ui->oneBtnPopUp), &s.rewardSprite);
}

TEST(UiManagerPopUps, NoneKeepsTheKindTheScreenHad) {
  UiScene s({.winScreenKind = GenericPopTypeEnum::HINT});
  s.ui->EnableDisablePopUps(
      s.ui->winScreen, PopupType::TWO_BTN, GenericPopTypeEnum::None, false, true, "100",
      "Level Completed", [] {}, [] {});
  EXPECT_EQ(UiScene::Generic(*s.ui->winScreen).popUpType, GenericPopTypeEnum::HINT);
  EXPECT_EQ(UiScene::Title(*s.ui->winScreen), &s.hintSprite);
  EXPECT_EQ(UiScene::CoinsLine(*s.ui->winScreen), "100 Coins");
  EXPECT_FALSE(s.h.log().Contains("Please set type of PopUp"));
}

TEST(UiManagerPopUps, HidingStoresTheKindForTheNextOpening) {
  UiScene s;
  OpenOne(s, GenericPopTypeEnum::REWARD, "first", [] {});
  // A hiding call still takes the kind: CLUE is stored, the text is not. The later opening with
  // None brings the stored kind to light.
  s.ui->EnableDisablePopUps(s.ui->oneBtnPopUp, PopupType::ONE_BTN, GenericPopTypeEnum::CLUE, false,
                            false, "", "ignored", [] {});
  EXPECT_FALSE(s.ui->oneBtnPopUp->gameObject().activeSelf());
  EXPECT_EQ(UiScene::Info(*s.ui->oneBtnPopUp), "first"); // hiding writes no text
  OpenOne(s, GenericPopTypeEnum::None, "second", [] {});
  EXPECT_EQ(UiScene::Title(*s.ui->oneBtnPopUp), &s.clueSprite);
}

// ---- texts and callbacks ----

TEST(UiManagerPopUps, CoinsLineOfAnOpeningWithoutCoinsIsTheBareSuffix) {
  UiScene s;
  OpenOne(s, GenericPopTypeEnum::REWARD, "The energy gets full", [] {});
  // The suffix is added whatever the coins text is: "100" gives "100 Coins" and an empty text
  // gives " Coins".
  EXPECT_EQ(UiScene::CoinsLine(*s.ui->oneBtnPopUp), " Coins");
  EXPECT_EQ(UiScene::Info(*s.ui->oneBtnPopUp), "The energy gets full");
}

TEST(UiManagerPopUps, SecondOpeningReplacesTheCallback) {
  UiScene s;
  int first = 0, second = 0;
  OpenOne(s, GenericPopTypeEnum::REWARD, "one", [&] { ++first; });
  s.ui->oneBtnPopUp->gameObject().SetActive(false);
  OpenOne(s, GenericPopTypeEnum::REWARD, "two", [&] { ++second; });
  ASSERT_TRUE(s.h.Click(*s.ui->oneBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(UiManagerPopUps, ReopeningAnOpenPopUpReplacesTextsAndCallbacksButNotTheTitle) {
  UiScene s;
  int first = 0, second = 0;
  OpenOne(s, GenericPopTypeEnum::REWARD, "You Get LockPin", [&] { ++first; });
  // The second call finds the pop-up open. Text and callback change at once and CLUE is stored,
  // but the picture waits for the next activation, which the reopening with None at the end shows.
  OpenOne(s, GenericPopTypeEnum::CLUE, "A clue", [&] { ++second; });
  game::OneBtnPopup& popUp = *s.ui->oneBtnPopUp;
  EXPECT_EQ(UiScene::Info(popUp), "A clue");
  EXPECT_EQ(UiScene::Title(popUp), &s.rewardSprite); // still open: no new picture
  // 5.5 x 0.2 = 1.1, held at 1, so one frame brings the panel and its button to rest.
  s.h.SetFrameTime(0.2);
  s.h.Step(); // let the panel come to rest under the pointer
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  popUp.gameObject().SetActive(false);
  OpenOne(s, GenericPopTypeEnum::None, "again", [] {});
  EXPECT_EQ(UiScene::Title(popUp), &s.clueSprite);
}

TEST(UiManagerPopUps, TwoButtonLayoutGivesEachButtonItsCallback) {
  UiScene s;
  int watch = 0, skip = 0;
  s.ui->EnableDisablePopUps(
      s.ui->twoBtnPopUp, PopupType::TWO_BTN, GenericPopTypeEnum::PUNISHMENT, false, true, "",
      "Energy finished", [&] { ++watch; }, [&] { ++skip; });
  // The callbacks only count and do not close the pop-up, so both buttons can be pressed in one
  // opening.
  ASSERT_TRUE(s.h.Click(*s.ui->twoBtnPopUp->btnTwo)) << s.h.lastError();
  EXPECT_EQ(skip, 1);
  ASSERT_TRUE(s.h.Click(*s.ui->twoBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_EQ(watch, 1);
}

TEST(UiManagerPopUps, LayoutThatDoesNotFitKeepsThePreviousCallbacks) {
  UiScene s;
  int previous = 0, ignored = 0;
  OpenOne(s, GenericPopTypeEnum::REWARD, "first", [&] { ++previous; });
  // A two-button layout on a one-button pop-up is logged and its callbacks are dropped, leaving
  // the one from the first opening in force.
  s.ui->EnableDisablePopUps(
      s.ui->oneBtnPopUp, PopupType::TWO_BTN, GenericPopTypeEnum::REWARD, false, true, "",
      "mismatched", [&] { ++ignored; }, [&] { ++ignored; });
  EXPECT_TRUE(s.h.log().Contains("layout TWO_BTN does not fit 'OneBtnPopUp'"));
  s.ui->EnableDisablePopUps(s.ui->oneBtnPopUp, PopupType::TUTORIAL, GenericPopTypeEnum::REWARD,
                            false, true, "", "tutorial", [&] { ++ignored; });
  EXPECT_EQ(UiScene::Info(*s.ui->oneBtnPopUp), "tutorial");
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ASSERT_TRUE(s.h.Click(*s.ui->oneBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(ignored, 0);
}

TEST(UiManagerPopUps, NoPopUpGivenIsReported) {
  UiScene s;
  // A null pop-up must end in a log line that quotes the message, so that the lost text can be
  // traced.
  s.ui->EnableDisablePopUps(nullptr, PopupType::ONE_BTN, GenericPopTypeEnum::REWARD, false, true,
                            "", "lost message", [] {});
  EXPECT_TRUE(s.h.log().Contains("no pop-up given for the message \"lost message\""));
}

// ---- the fly-in ----

TEST(UiManagerPopUps, OneButtonPanelFliesFromTheTileToItsRestingPlace) {
  UiScene s;
  const vec2 tile = s.TileOnScreen();
  const vec2 rest = s.DefaultPosOnScreen();
  // Were the two points close together, a panel that never moved could pass the checks that
  // follow.
  ASSERT_GT(glm::length(tile - rest), 100.0f) << "the fixture needs the two apart";
  OpenOne(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  engine::SceneObject& panel = UiScene::Panel(*s.ui->oneBtnPopUp);
  EXPECT_TRUE(s.ui->test);
  EXPECT_EQ(s.ui->targetPopUp, &panel);
  ExpectAt(panel, tile, 0.1f);

  // Each frame covers 5.5 x frame time of what is left.
  s.h.Step();
  // At 45 frames a second t is about 0.122, so the scale grows from 0.1 to 0.1 + 0.8 x 0.122,
  // about 0.198.
  const float t = 5.5f / 45.0f;
  ExpectAt(panel, tile + (rest - tile) * t, 0.1f + (0.9f - 0.1f) * t);
  EXPECT_EQ(panel.localScale.z, 0.0f);

  // A frame of 0.2 s or more goes all the way.
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ExpectAt(panel, rest, 0.9f);
  EXPECT_EQ(panel.WorldPosition().z, 0.0f);
}

TEST(UiManagerPopUps, SingleLongFrameLandsTheFreshPanel) {
  UiScene s;
  OpenOne(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  // 5.5 x 0.25 is 1.375; held at 1, it lands the panel exactly instead of overshooting.
  s.h.SetFrameTime(0.25);
  s.h.Step();
  ExpectAt(UiScene::Panel(*s.ui->oneBtnPopUp), s.DefaultPosOnScreen(), 0.9f);
}

TEST(UiManagerPopUps, TwoButtonPopUpAloneOpensInPlace) {
  UiScene s;
  engine::SceneObject& panel = UiScene::Panel(*s.ui->twoBtnPopUp);
  // Read before opening, to show that the panel is not moved. Five frames follow, so a flight that
  // started late would be seen as well.
  const vec3 laidOut = panel.WorldPosition();
  s.ui->EnableDisablePopUps(
      s.ui->twoBtnPopUp, PopupType::TWO_BTN, GenericPopTypeEnum::PUNISHMENT, false, true, "",
      "Energy finished", [] {}, [] {});
  s.h.Step(5);
  EXPECT_FALSE(s.ui->test);
  EXPECT_EQ(s.ui->targetPopUp, nullptr);
  EXPECT_EQ(panel.WorldPosition(), laidOut);
  EXPECT_EQ(panel.localScale, vec3(1.0f));
}

TEST(UiManagerPopUps, PieceOnNoTileOpensThePanelInPlaceAndSaysSo) {
  UiScene s;
  // With no tile there is no starting point for the flight, so the panel must stay where layout
  // put it and test must stay false.
  s.player->currentTile = nullptr;
  engine::SceneObject& panel = UiScene::Panel(*s.ui->oneBtnPopUp);
  const vec3 laidOut = panel.WorldPosition();
  OpenOne(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  EXPECT_TRUE(s.ui->oneBtnPopUp->gameObject().activeSelf());
  EXPECT_FALSE(s.ui->test);
  EXPECT_EQ(panel.WorldPosition(), laidOut);
  EXPECT_TRUE(s.h.log().Contains("the piece stands on no tile; 'OneBtnPopUp' opens in place"));
}

TEST(UiManagerPopUps, OneButtonPanelWinsOverThePunishmentPanel) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  ui.EnableDisablePopUps(
      ui.punishmentPopup, PopupType::TWO_BTN, GenericPopTypeEnum::PUNISHMENT, false, true, "",
      "Freeze", [] {}, [] {});
  EXPECT_EQ(ui.targetPopUp, &UiScene::Panel(*ui.punishmentPopup));
  OpenOne(s, GenericPopTypeEnum::PUNISHMENT, "Not Enough Stars", [] {});
  EXPECT_EQ(ui.targetPopUp, &UiScene::Panel(*ui.oneBtnPopUp));
  // Whichever pop-up was just shown, the open one-button panel is the one that flies again.
  s.h.SetFrameTime(0.2);
  // The panel lands first, so the start position checked at the end can only come from a new
  // flight.
  s.h.Step();
  ui.EnableDisablePopUps(
      ui.twoBtnPopUp, PopupType::TWO_BTN, GenericPopTypeEnum::PUNISHMENT, false, true, "",
      "Energy finished", [] {}, [] {});
  EXPECT_EQ(ui.targetPopUp, &UiScene::Panel(*ui.oneBtnPopUp));
  ExpectAt(UiScene::Panel(*ui.oneBtnPopUp), s.TileOnScreen(), 0.1f);
}

TEST(UiManagerPopUps, ClosingCallbackStopsTheFlyIn) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  OpenOne(s, GenericPopTypeEnum::REWARD, "reward", [&] {
    ui.oneBtnPopUp->gameObject().SetActive(false);
    ui.test = false;
  });
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ASSERT_TRUE(s.h.Click(*ui.oneBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_FALSE(ui.test);
  engine::SceneObject& panel = UiScene::Panel(*ui.oneBtnPopUp);
  // A scale that neither end of the flight uses: one more pull toward 0.9 would change it.
  panel.localScale = vec3(0.5f);
  s.h.Step(3);
  EXPECT_EQ(panel.localScale, vec3(0.5f)); // no longer pulled toward its resting size
}

TEST(UiManagerPopUps, UiObjectTrackFliesOneFrameLaterAndShowsAfterAThirdOfASecond) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  engine::SceneObject& panel = *ui.keyBackground; // any hidden interface object
  // Starting the coroutine does not start the flight yet: that begins on the next frame, and the
  // panel itself is shown only after about 0.3 s.
  ui.StartCoroutine(ui.UiObjectTrack(&panel, &s.tile->gameObject()));
  EXPECT_FALSE(ui.test);
  s.h.Step();
  EXPECT_TRUE(ui.test);
  EXPECT_EQ(ui.targetPopUp, &panel);
  EXPECT_FALSE(panel.activeSelf());
  // 0.3 s less the frame already stepped and a hair is about 0.278 s, so the panel must still be
  // hidden here and appear with one more frame.
  s.h.StepSeconds(0.3 - 1.0 / 45.0 - 1e-6);
  EXPECT_FALSE(panel.activeSelf());
  s.h.Step();
  EXPECT_TRUE(panel.activeSelf());
}

TEST(UiManagerPopUps, AnimatePopUpStartsOverTheTargetAtATenth) {
  UiScene s;
  engine::SceneObject& panel = *s.ui->keyBackground;
  s.ui->AnimatePopUp(panel, s.tile->gameObject());
  ExpectAt(panel, s.TileOnScreen(), 0.1f);
  EXPECT_EQ(panel.WorldPosition().z, 0.0f);
  EXPECT_TRUE(s.ui->test);
}

TEST(UiManagerPopUps, RepositionClampsItsStep) {
  UiScene s;
  engine::SceneObject& panel = *s.ui->keyBackground;
  s.ui->AnimatePopUp(panel, s.tile->gameObject());
  const vec3 start = panel.WorldPosition();
  // A negative step counts as 0 and leaves the panel alone; 7 counts as 1 and lands it at once.
  s.ui->Reposition(panel, -2.0f);
  EXPECT_EQ(panel.WorldPosition(), start);
  s.ui->Reposition(panel, 7.0f);
  ExpectAt(panel, s.DefaultPosOnScreen(), 0.9f);
}

// ---- in the game-play scene ----

TEST(UiManagerPopUps, ObjectivePanelOfTheGamePlaySceneFliesFromThePiecesTile) {
  testing_support::GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjective());
  game::UiManager& ui = *f.ui();
  auto* generic = ui.oneBtnPopUp->gameObject().GetComponent<game::GenericPopUp>();
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->popUpTitleImage->sprite, generic->objectiveSprite);
  engine::SceneObject& panel = *generic->infoPopUp;
  const engine::SceneObject& tile = f.player()->currentTile->gameObject();
  // The piece begins on tile 0, so the start point computed next belongs to that tile.
  ASSERT_EQ(&tile, &f.tile(0)->gameObject());
  ExpectAt(panel, vec2(ui.mainCam->WorldToScreenPoint(tile.WorldPosition())), 0.1f);

  f.harness().SetFrameTime(0.2);
  f.harness().Step();
  ExpectAt(panel, vec2(ui.defaultPos->WorldPosition()), 0.9f);
}

} // namespace
