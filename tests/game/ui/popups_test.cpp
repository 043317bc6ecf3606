/*
 * Drives the pop-ups from opening to closing and checks titles, texts, button choices, handles and
 * the panel's flight from the piece's tile to its resting place. Most tests build a small
 * interface scene of their own, open a screen from a description, step frames, press buttons and
 * read the result back from the components; the last two use the whole game-play scene. A flying
 * panel has to land before its buttons are pressed, which is why many tests set a frame time of
 * 0.2 seconds and step once before a click. Waiting sequences are likewise given a frame to go on
 * after a close.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/ui_fixture.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using game::ChoiceRole;
using game::GenericPopTypeEnum;
using game::PopupHandle;
using game::ScreenKind;
using ui_test::UiScene;

// Gives the notice a single Safe choice, the role its one button is marked with, so the action
// always finds its button. Tests that don't wait for the closing drop the returned handle.
PopupHandle OpenNotice(UiScene& s, GenericPopTypeEnum title, std::string_view text,
                       game::Callback action) {
  return s.ui->popups->Open(
      ScreenKind::Notice,
      {.title = title, .text = text, .choices = {{ChoiceRole::Safe, std::move(action)}}});
}

// What a sequence that awaits a pop-up's handle saw.
struct Awaited {
  // Kept apart from the choice because an opening can end with nothing chosen, and an empty choice
  // alone would look the same as a sequence still waiting.
  bool done = false;
  std::optional<ChoiceRole> chosen;
};

// The handle is taken by value, so the sequence keeps its own copy after the caller's temporary is
// gone. The result is taken by reference and must live as long as the sequence may run.
engine::Sequence AwaitClose(PopupHandle handle, Awaited& seen) {
  seen.chosen = co_await handle;
  seen.done = true;
}

// Interface objects have their world position in screen pixels, so it compares directly with a
// projected point. Depth is left out; tests that care about z check it themselves.
void ExpectAt(const engine::SceneObject& o, vec2 screen, float scale) {
  EXPECT_NEAR(o.WorldPosition().x, screen.x, 0.01f) << o.name();
  EXPECT_NEAR(o.WorldPosition().y, screen.y, 0.01f) << o.name();
  EXPECT_NEAR(o.localScale.x, scale, 1e-4f) << o.name();
  EXPECT_NEAR(o.localScale.y, scale, 1e-4f) << o.name();
}

// ---- title kinds ----

TEST(Popups, RewardAfterPunishmentShowsTheRewardTitle) {
  UiScene s;
  OpenNotice(s, GenericPopTypeEnum::PUNISHMENT, "Move 2 steps backwards", [] {});
  EXPECT_EQ(UiScene::Title(*s.ui->popups->oneBtnPopUp), &s.punishmentSprite);
  // The notice has to close in between: an opening over one that is still open keeps the picture
  // already shown.
  s.ui->popups->Close(ScreenKind::Notice);
  OpenNotice(s, GenericPopTypeEnum::REWARD, "You got an extra energy bar", [] {});
  EXPECT_EQ(UiScene::Title(*s.ui->popups->oneBtnPopUp), &s.rewardSprite);
}

TEST(Popups, NoTitleKeepsTheKindTheScreenHadAndTheCoinsLineShowsTheAmount) {
  // Starting from HINT, a kind the test never passes to Open, shows that the title was kept and
  // not set anew.
  UiScene s({.winScreenKind = GenericPopTypeEnum::HINT});
  s.ui->popups->Open(ScreenKind::LevelWon,
                     {.text = "Level Completed",
                      .coins = "100",
                      .choices = {{ChoiceRole::Costly, [] {}}, {ChoiceRole::GoOn, [] {}}}});
  EXPECT_EQ(UiScene::Generic(*s.ui->popups->winScreen).popUpType, GenericPopTypeEnum::HINT);
  EXPECT_EQ(UiScene::Title(*s.ui->popups->winScreen), &s.hintSprite);
  EXPECT_EQ(UiScene::CoinsLine(*s.ui->popups->winScreen), "100 Coins");
}

// The coins line is the amount followed by " Coins", so an empty amount leaves the suffix with its
// leading space.
TEST(Popups, AnOpeningWithoutCoinsShowsTheBareSuffix) {
  UiScene s;
  OpenNotice(s, GenericPopTypeEnum::REWARD, "The energy gets full", [] {});
  EXPECT_EQ(UiScene::CoinsLine(*s.ui->popups->oneBtnPopUp), " Coins");
  EXPECT_EQ(UiScene::Info(*s.ui->popups->oneBtnPopUp), "The energy gets full");
}

// ---- choices go to the buttons of their roles ----

TEST(Popups, EachChoiceGoesToTheButtonOfItsRole) {
  // The order of the choices in a description does not matter; the buttons' marks do.
  struct Case {
    ScreenKind kind;
    ChoiceRole first;
    ChoiceRole second;
  };
  // In each row the first role belongs to btnOne and the second to btnTwo.
  for (const Case c : {Case{ScreenKind::EnergyFinished, ChoiceRole::Costly, ChoiceRole::Reward},
                       Case{ScreenKind::Penalty, ChoiceRole::Costly, ChoiceRole::Reward},
                       Case{ScreenKind::LeaveQuestion, ChoiceRole::Costly, ChoiceRole::Safe},
                       Case{ScreenKind::LevelWon, ChoiceRole::Costly, ChoiceRole::GoOn}}) {
    SCOPED_TRACE(game::ScreenName(c.kind));
    UiScene s;
    int first = 0, second = 0;
    // The choices are listed in reverse, second before first, so handing them out by position
    // would raise the wrong counter.
    s.ui->popups->Open(c.kind,
                       {.text = "two choices",
                        .choices = {{c.second, [&] { ++second; }}, {c.first, [&] { ++first; }}}});
    auto* popUp = dynamic_cast<game::TwoBtnPopup*>(s.ui->popups->PopupOf(c.kind));
    ASSERT_NE(popUp, nullptr);
    // The flight covers 5.5 times the frame time, and 5.5 x 0.2 = 1.1 is held at 1, so one step
    // brings the panel to rest and its buttons to their final place.
    s.h.SetFrameTime(0.2);
    s.h.Step(); // a flying panel comes to rest
    ASSERT_TRUE(s.h.Click(*popUp->btnTwo)) << s.h.lastError();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // The first press only raised a counter and closed nothing, so the other button of the same
    // opening can still be pressed.
    ASSERT_TRUE(s.h.Click(*popUp->btnOne)) << s.h.lastError();
    EXPECT_EQ(first, 1);
  }
}

// Opening over an open notice replaces the text and the button's action at once, but the new title
// kind is only stored. Closing and opening again without a kind then brings that stored picture
// out.
TEST(Popups, AButtonRunsOnlyTheLatestOpeningsChoice) {
  UiScene s;
  int first = 0, second = 0;
  OpenNotice(s, GenericPopTypeEnum::REWARD, "You Get LockPin", [&] { ++first; });
  OpenNotice(s, GenericPopTypeEnum::CLUE, "A clue", [&] { ++second; }); // over the open one
  game::OneBtnPopup& popUp = *s.ui->popups->oneBtnPopUp;
  EXPECT_EQ(UiScene::Info(popUp), "A clue");
  EXPECT_EQ(UiScene::Title(popUp), &s.rewardSprite); // still open: no new picture
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  s.ui->popups->Close(ScreenKind::Notice);
  OpenNotice(s, GenericPopTypeEnum::None, "again", [] {});
  EXPECT_EQ(UiScene::Title(popUp), &s.clueSprite); // the kind stored by the earlier opening
}

TEST(Popups, AChoiceWithoutAButtonOfItsRoleIsReportedAndTheButtonDoesNothingStale) {
  UiScene s;
  int stale = 0, lost = 0;
  OpenNotice(s, GenericPopTypeEnum::REWARD, "first", [&] { ++stale; });
  // The notice's only button is Safe, so the Reward choice has nowhere to go and the button is
  // left without an action. Each side of the mismatch gets its own log line.
  s.ui->popups->Open(ScreenKind::Notice,
                     {.text = "mismatched", .choices = {{ChoiceRole::Reward, [&] { ++lost; }}}});
  EXPECT_TRUE(s.h.log().Contains("has no Reward button; that choice of \"mismatched\" is lost"));
  EXPECT_TRUE(s.h.log().Contains("was opened without a choice for 'OneBtnPopUpBtnOne' (Safe)"));
  s.h.SetFrameTime(0.2);
  s.h.Step();
  // The press itself still succeeds; it just runs neither the old action nor the lost one.
  ASSERT_TRUE(s.h.Click(*s.ui->popups->oneBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_EQ(stale, 0) << "the earlier opening's choice must not run for this one";
  EXPECT_EQ(lost, 0);
}

TEST(Popups, AScreenWithoutAMessageIsNotOpenedFromADescriptionAndSaysSo) {
  UiScene s;
  // A refused opening still returns a handle, one that reports itself as not open, and the log
  // quotes the message that was dropped.
  const PopupHandle handle = s.ui->popups->Open(ScreenKind::Settings, {.text = "lost message"});
  EXPECT_FALSE(handle.isOpen());
  EXPECT_FALSE(game::IsScreenOpen(s.engine(), ScreenKind::Settings));
  EXPECT_TRUE(s.h.log().Contains("for the message \"lost message\"; only the six pop-ups"));
}

// ---- handles ----

TEST(Popups, AHandleIsAwaitedUntilItsOpeningClosesAndGivesTheChoicePressed) {
  UiScene s;
  Awaited seen;
  // Pressing a button does not close the screen by itself. The Safe action calls Close, and the
  // handle then gives the role that was pressed.
  PopupHandle handle = s.ui->popups->Open(
      ScreenKind::LeaveQuestion,
      {.text = "Leave?",
       .choices = {{ChoiceRole::Costly, [] {}},
                   {ChoiceRole::Safe, [&s] { s.ui->popups->Close(ScreenKind::LeaveQuestion); }}}});
  s.ui->StartCoroutine(AwaitClose(handle, seen));
  s.h.Step(3);
  EXPECT_FALSE(seen.done) << "the question is still open";
  EXPECT_TRUE(handle.isOpen());
  ASSERT_TRUE(s.h.Click(*s.ui->popups->warningPopUp->btnTwo)) << s.h.lastError();
  // Gives the waiting sequence a frame to take up the closing.
  s.h.Step();
  EXPECT_TRUE(seen.done);
  EXPECT_EQ(seen.chosen, ChoiceRole::Safe);
  EXPECT_FALSE(handle.isOpen());
}

TEST(Popups, AHandleEndsWhenItsPopUpOpensAgainForAnotherMessage) {
  UiScene s;
  Awaited first, second;
  // This opening is never closed; the next one takes over the same screen, and that alone has to
  // end the first handle.
  s.ui->StartCoroutine(AwaitClose(OpenNotice(s, GenericPopTypeEnum::REWARD, "one", [] {}), first));
  const PopupHandle again = OpenNotice(s, GenericPopTypeEnum::REWARD, "two",
                                       [&s] { s.ui->popups->Close(ScreenKind::Notice); });
  s.ui->StartCoroutine(AwaitClose(again, second));
  // After the same frame the first wait is over and the second is not, so each handle follows its
  // own opening and not the screen as a whole.
  s.h.Step();
  EXPECT_TRUE(first.done);
  EXPECT_EQ(first.chosen, std::nullopt) << "nothing was chosen in the first opening";
  EXPECT_FALSE(second.done);
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ASSERT_TRUE(s.h.Click(*s.ui->popups->oneBtnPopUp->btnOne)) << s.h.lastError();
  s.h.Step();
  EXPECT_TRUE(second.done);
  EXPECT_EQ(second.chosen, ChoiceRole::Safe);
}

TEST(Popups, FreeGoesOnOnceNoScreenOfTheKindIsOpen) {
  UiScene s;
  bool went = false;
  // The lambda captures nothing and takes what it needs as parameters. Captures would live in the
  // lambda object and not in the coroutine's frame, so they could be gone when the sequence
  // resumes.
  const auto waitThenMark = [](game::Popups& popups, bool& flag) -> engine::Sequence {
    co_await popups.Free(ScreenKind::Notice);
    flag = true;
  };
  OpenNotice(s, GenericPopTypeEnum::REWARD, "read me", [] {});
  s.ui->StartCoroutine(waitThenMark(*s.ui->popups, went));
  // Several frames, to show that the wait holds while the notice is open and isn't merely one
  // frame late.
  s.h.Step(5);
  EXPECT_FALSE(went);
  s.ui->popups->Close(ScreenKind::Notice);
  s.h.Step();
  EXPECT_TRUE(went);
}

// ---- the fly-in ----

TEST(Popups, NoticePanelFliesFromTheTileToItsRestingPlace) {
  UiScene s;
  const vec2 tile = s.TileOnScreen();
  const vec2 rest = s.DefaultPosOnScreen();
  // With the tile and the resting place close together, the position checks below could pass
  // without any flight.
  ASSERT_GT(glm::length(tile - rest), 100.0f) << "the fixture needs the two apart";
  OpenNotice(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  engine::SceneObject& panel = UiScene::Panel(*s.ui->popups->oneBtnPopUp);
  EXPECT_TRUE(s.ui->popups->IsFlying());
  EXPECT_EQ(s.ui->popups->targetPopUp, &panel);
  // Right after opening, before any frame has run, the panel is at a tenth of its size over the
  // tile.
  ExpectAt(panel, tile, 0.1f);

  // Each frame covers 5.5 x frame time of what is left.
  s.h.Step();
  // A default frame lasts 1/45 s, so t is about 0.122 and the scale reaches 0.1 + 0.8 x 0.122,
  // about 0.198.
  const float t = 5.5f / 45.0f;
  ExpectAt(panel, tile + (rest - tile) * t, 0.1f + (0.9f - 0.1f) * t);
  EXPECT_EQ(panel.localScale.z, 0.0f);

  // A frame of 0.2 s or more goes all the way.
  s.h.SetFrameTime(0.2);
  // The step of 1.1 has to be held at 1: unclamped, the scale would go past 0.9 to about 0.97.
  s.h.Step();
  ExpectAt(panel, rest, 0.9f);
  EXPECT_EQ(panel.WorldPosition().z, 0.0f);
}

TEST(Popups, SingleLongFrameLandsTheFreshPanel) {
  UiScene s;
  OpenNotice(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  // 5.5 x 0.25 = 1.375, again held at 1, this time on the very first frame of the flight.
  s.h.SetFrameTime(0.25);
  s.h.Step();
  ExpectAt(UiScene::Panel(*s.ui->popups->oneBtnPopUp), s.DefaultPosOnScreen(), 0.9f);
}

TEST(Popups, EnergyPopUpAloneOpensInPlace) {
  UiScene s;
  engine::SceneObject& panel = UiScene::Panel(*s.ui->popups->twoBtnPopUp);
  // Read before opening, so that the later comparison shows the panel was never moved. Its scale
  // must stay 1 too, where a flown panel ends at 0.9.
  const vec3 laidOut = panel.WorldPosition();
  s.ui->popups->Open(ScreenKind::EnergyFinished,
                     {.title = GenericPopTypeEnum::PUNISHMENT,
                      .text = "Energy finished",
                      .choices = {{ChoiceRole::Costly, [] {}}, {ChoiceRole::Reward, [] {}}}});
  s.h.Step(5);
  EXPECT_FALSE(s.ui->popups->IsFlying());
  EXPECT_EQ(s.ui->popups->targetPopUp, nullptr);
  EXPECT_EQ(panel.WorldPosition(), laidOut);
  EXPECT_EQ(panel.localScale, vec3(1.0f));
}

TEST(Popups, PieceOnNoTileOpensThePanelInPlaceAndSaysSo) {
  UiScene s;
  // Without a tile there is nowhere to fly from. It has to be cleared before the opening, which is
  // when the starting point is chosen.
  s.player->currentTile = nullptr;
  engine::SceneObject& panel = UiScene::Panel(*s.ui->popups->oneBtnPopUp);
  const vec3 laidOut = panel.WorldPosition();
  OpenNotice(s, GenericPopTypeEnum::REWARD, "reward", [] {});
  EXPECT_TRUE(s.ui->popups->IsOpen(ScreenKind::Notice));
  EXPECT_FALSE(s.ui->popups->IsFlying());
  EXPECT_EQ(panel.WorldPosition(), laidOut);
  EXPECT_TRUE(s.h.log().Contains("the piece stands on no tile; 'OneBtnPopUp' opens in place"));
}

TEST(Popups, NoticePanelWinsOverThePenaltyPanel) {
  UiScene s;
  game::Popups& popups = *s.ui->popups;
  // One description serves both the penalty and the energy screen, since each has a Costly and a
  // Reward button.
  const game::PopupDescription penalty{
      .title = GenericPopTypeEnum::PUNISHMENT,
      .text = "Freeze",
      .choices = {{ChoiceRole::Costly, [] {}}, {ChoiceRole::Reward, [] {}}}};
  popups.Open(ScreenKind::Penalty, penalty);
  EXPECT_EQ(popups.targetPopUp, &UiScene::Panel(*popups.punishmentPopup));
  OpenNotice(s, GenericPopTypeEnum::PUNISHMENT, "Not Enough Stars", [] {});
  EXPECT_EQ(popups.targetPopUp, &UiScene::Panel(*popups.oneBtnPopUp));
  // Whichever pop-up was just shown, the open notice's panel is the one that flies again.
  s.h.SetFrameTime(0.2);
  // Brings the notice to rest at 0.9, so finding it back over the tile at 0.1 below proves that
  // its flight began again.
  s.h.Step();
  popups.Open(ScreenKind::EnergyFinished, penalty);
  EXPECT_EQ(popups.targetPopUp, &UiScene::Panel(*popups.oneBtnPopUp));
  ExpectAt(UiScene::Panel(*popups.oneBtnPopUp), s.TileOnScreen(), 0.1f);
}

TEST(Popups, ClosingStopsTheFlyIn) {
  UiScene s;
  game::Popups& popups = *s.ui->popups;
  OpenNotice(s, GenericPopTypeEnum::REWARD, "reward",
             [&popups] { popups.Close(ScreenKind::Notice); });
  s.h.SetFrameTime(0.2);
  s.h.Step();
  ASSERT_TRUE(s.h.Click(*popups.oneBtnPopUp->btnOne)) << s.h.lastError();
  EXPECT_FALSE(popups.IsFlying());
  engine::SceneObject& panel = UiScene::Panel(*popups.oneBtnPopUp);
  // Half size differs from the resting 0.9, so a flight still running would change it within the
  // next three frames.
  panel.localScale = vec3(0.5f);
  s.h.Step(3);
  EXPECT_EQ(panel.localScale, vec3(0.5f)); // no longer pulled toward its resting size
}

TEST(Popups, AnimatePopUpStartsOverTheTargetAtATenth) {
  UiScene s;
  engine::SceneObject& panel = *s.ui->animations->keyBackground; // any interface object
  // Called directly on an object that belongs to no pop-up: the start of a flight needs only a
  // panel and a target to start over.
  s.ui->popups->AnimatePopUp(panel, s.tile->gameObject());
  ExpectAt(panel, s.TileOnScreen(), 0.1f);
  EXPECT_EQ(panel.WorldPosition().z, 0.0f);
}

TEST(Popups, RepositionClampsItsStep) {
  UiScene s;
  engine::SceneObject& panel = *s.ui->animations->keyBackground;
  s.ui->popups->AnimatePopUp(panel, s.tile->gameObject());
  const vec3 start = panel.WorldPosition();
  // A step of -2 is held at 0, so the panel must not move at all and the positions compare
  // exactly. The 7 below is held at 1 and lands it in one call.
  s.ui->popups->Reposition(panel, -2.0f);
  EXPECT_EQ(panel.WorldPosition(), start);
  s.ui->popups->Reposition(panel, 7.0f);
  ExpectAt(panel, s.DefaultPosOnScreen(), 0.9f);
}

// ---- in the game-play scene ----

TEST(Popups, ObjectivePanelOfTheGamePlaySceneFliesFromThePiecesTile) {
  testing_support::GamePlayFixture f;
  // Stops when the objective panel has opened but not yet moved, so the starting position and
  // scale can be checked before the next step.
  ASSERT_TRUE(f.StepToObjective());
  game::UiManager& ui = *f.ui();
  auto* generic = ui.popups->oneBtnPopUp->gameObject().GetComponent<game::GenericPopUp>();
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->popUpTitleImage->sprite, generic->objectiveSprite);
  engine::SceneObject& panel = *generic->infoPopUp;
  const engine::SceneObject& tile = f.player()->currentTile->gameObject();
  // The piece begins the level on tile 0, which is therefore where the flight has to start.
  ASSERT_EQ(&tile, &f.tile(0)->gameObject());
  ExpectAt(panel, vec2(ui.popups->mainCam->WorldToScreenPoint(tile.WorldPosition())), 0.1f);

  f.harness().SetFrameTime(0.2);
  f.harness().Step();
  ExpectAt(panel, vec2(ui.popups->defaultPos->WorldPosition()), 0.9f);
}

// Every pop-up of the scene carries the roles its kind gives: the keys, the bot and the chaos
// player go by them.
TEST(Popups, TheScenesPopUpsAreMarkedWithTheRolesOfTheirKinds) {
  testing_support::GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjective());
  game::Popups& popups = *f.ui()->popups;
  for (const ScreenKind kind :
       {ScreenKind::Notice, ScreenKind::EnergyFinished, ScreenKind::Penalty, ScreenKind::LevelWon,
        ScreenKind::TutorialWon, ScreenKind::LeaveQuestion}) {
    SCOPED_TRACE(game::ScreenName(kind));
    game::UiPopUp* popUp = popups.PopupOf(kind);
    ASSERT_NE(popUp, nullptr);
    const game::ButtonRoles roles = game::RolesOf(kind);
    engine::Button* one = nullptr;
    engine::Button* two = nullptr;
    // PopupOf gives the common base type, so the casts find out which kind of pop-up it is. A
    // one-button pop-up leaves the second pointer null.
    if (auto* single = dynamic_cast<game::OneBtnPopup*>(popUp))
      one = single->btnOne;
    if (auto* pair = dynamic_cast<game::TwoBtnPopup*>(popUp)) {
      one = pair->btnOne;
      two = pair->btnTwo;
    }
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(game::RoleOf(*one), roles.one);
    // With no second button the expected role must be empty too, so a one-button kind that was
    // given two roles fails here.
    EXPECT_EQ(two ? game::RoleOf(*two) : std::nullopt, roles.two);
  }
}

} // namespace
