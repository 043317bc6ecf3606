// The heads-up display the scene builds: every reference the components read is there, the die
// stays pressable under the display, and the display's buttons do what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;

// Projects the die's world position through the main camera and drops the depth, leaving the point
// that `HitTest` takes. It is worked out afresh on each call, so a test should ask for it after
// its last step: an earlier result would miss any later move of the die or the camera. The camera
// and the die object are dereferenced directly, so the scene must already be built.
engine::vec2 DieOnScreen(GamePlayFixture& f) {
  const engine::vec3 s =
      f.engine().mainCamera()->WorldToScreenPoint(f.diceObject()->WorldPosition());
  return engine::vec2(s);
}

// Checks the wiring right after the scene is built, before a single frame is stepped, so a
// reference passes here only if it is in place by the end of the build. Nothing in the test shows
// a screen or rolls the die.
TEST(GamePlayHud, EveryReferenceTheComponentsReadIsSupplied) {
  GamePlayFixture f;
  game::UiManager& ui = *f.ui();
  game::GameController& gc = *f.controller();
  // Typed pointers convert to `const void*` so that buttons, texts, scene objects and components
  // can share one table, with the name kept for the failure message. Building the table already
  // follows `ui.popups`, `ui.hints`, `ui.readouts`, `ui.animations`, `gc.coinOffers` and the die,
  // so these must exist before the loop runs. It also reads coin offers 0 to 4, so there must be
  // at least five.
  const std::vector<std::pair<const char*, const void*>> refs = {
      {"settingBtn", ui.settingBtn},
      {"settingCloseBtn", ui.settingCloseBtn},
      {"home", ui.home},
      {"store", ui.store},
      {"hintBtn", ui.hints->hintBtn},
      {"oneBtnPopUp", ui.popups->oneBtnPopUp},
      {"twoBtnPopUp", ui.popups->twoBtnPopUp},
      {"punishmentPopup", ui.popups->punishmentPopup},
      {"winScreen", ui.popups->winScreen},
      {"warningPopUp", ui.popups->warningPopUp},
      {"tutorialWinScreen", ui.popups->tutorialWinScreen},
      {"hintPopup", ui.popups->hintPopup},
      {"SettingScreen", ui.popups->SettingScreen},
      {"mainCam", ui.popups->mainCam},
      {"defaultPos", ui.popups->defaultPos},
      {"diceNumberBlock", ui.readouts->diceNumberBlock},
      {"timerBlock", ui.readouts->timerBlock},
      {"diceNumberText", ui.readouts->diceNumberText},
      {"starNum", ui.readouts->starNum},
      {"coinsNum", ui.readouts->coinsNum},
      {"dicePointingCanvas", ui.readouts->dicePointingCanvas},
      {"objectiveTexts", ui.readouts->objectiveTexts},
      {"starInvestCount", ui.readouts->starInvestCount},
      {"objectiveBg", ui.objectiveBg},
      {"keyFound", ui.keyFound},
      {"exitKeyObjective", ui.exitKeyObjective},
      {"exitDoorObjective", ui.exitDoorObjective},
      {"keyNotFound", ui.keyNotFound},
      {"sunRays", ui.animations->sunRays},
      {"winScreenSunRays", ui.winScreenSunRays},
      {"tutorialWinScreenSunRays", ui.tutorialWinScreenSunRays},
      {"keyFoundPopUp", ui.popups->keyFoundPopUp},
      {"animatedKey", ui.animations->animatedKey},
      {"star", ui.star},
      {"flyingStar", ui.animations->flyingStar},
      {"keyReferencePosition", ui.animations->keyReferencePosition},
      {"overlay", ui.overlay},
      {"header", ui.header},
      {"footer", ui.footer},
      {"backgroundOverlay", ui.backgroundOverlay},
      {"backgroundOverlayRedo", ui.backgroundOverlayRedo},
      {"keyBackground", ui.animations->keyBackground},
      {"freezingEffect", ui.animations->freezingEffect},
      {"IceExploder", ui.IceExploder},
      {"BackgroundOverlayForDice", ui.BackgroundOverlayForDice},
      {"blackscreen", ui.hints->blackscreen},
      {"HintButton", ui.hints->HintButton},
      {"PointingHand", ui.hints->PointingHand},
      {"HintBackgroundOverlay", ui.hints->HintBackgroundOverlay},
      {"Diceplatform", ui.hints->Diceplatform},
      {"Stars", ui.hints->Stars},
      {"Energy", ui.hints->Energy},
      {"Coins", ui.hints->Coins},
      {"Settings", ui.hints->Settings},
      {"KeyBackground", ui.hints->KeyBackground},
      {"Footer", ui.hints->Footer},
      {"diceIsland", ui.hints->diceIsland},
      {"revealHintBtn", ui.hints->revealHintBtn},
      {"hintBtnWithAd", ui.hints->hintBtnWithAd},
      {"activebulb", ui.hints->activebulb},
      {"deActivebulb", ui.hints->deActivebulb},
      {"level3KeyHint", ui.hints->KeyHintOf(3)},
      {"level3ExitDoorHint", ui.hints->ExitDoorHintOf(3)},
      {"level4KeyHint", ui.hints->KeyHintOf(4)},
      {"level4ExitDoorHint", ui.hints->ExitDoorHintOf(4)},
      {"level5KeyHint", ui.hints->KeyHintOf(5)},
      {"level5ExitDoorHint", ui.hints->ExitDoorHintOf(5)},
      {"level6KeyHint", ui.hints->KeyHintOf(6)},
      {"level6ExitDoorHint", ui.hints->ExitDoorHintOf(6)},
      {"DiceReRollCheck", ui.DiceReRollCheck},
      {"DiceReRollCheckRedo", ui.DiceReRollCheckRedo},
      // the controller's
      {"player", gc.player},
      {"rollingDice", gc.rollingDice},
      {"uiManager", gc.uiManager},
      {"energyContainer", gc.energyContainer},
      {"cameraSettings", gc.cameraSettings},
      {"textReference", gc.textReference},
      {"cameraManager", gc.cameraManager},
      {"uiCanvas", gc.uiCanvas},
      {"dicePlatform", gc.dicePlatform},
      {"levelOneBg", gc.levelOneBg},
      {"storePanelController", gc.storePanelController},
      {"coinOffers[0].watchAdBtn", gc.coinOffers->offers[0].watchAdBtn},
      {"coinOffers[1].watchAdBtn", gc.coinOffers->offers[1].watchAdBtn},
      {"coinOffers[2].watchAdBtn", gc.coinOffers->offers[2].watchAdBtn},
      {"coinOffers[3].watchAdBtn", gc.coinOffers->offers[3].watchAdBtn},
      {"coinOffers[4].watchAdBtn", gc.coinOffers->offers[4].watchAdBtn},
      {"coinOffers[0].watchedCountText", gc.coinOffers->offers[0].watchedCountText},
      {"coinOffers[1].watchedCountText", gc.coinOffers->offers[1].watchedCountText},
      {"coinOffers[2].watchedCountText", gc.coinOffers->offers[2].watchedCountText},
      {"coinOffers[3].watchedCountText", gc.coinOffers->offers[3].watchedCountText},
      {"coinOffers[4].watchedCountText", gc.coinOffers->offers[4].watchedCountText},
      // the die's
      {"freezingTile", f.dice()->freezingTile},
      {"dicePlatform (die)", f.dice()->dicePlatform},
      {"audioSource", f.dice()->audioSource},
      {"diceSound", f.dice()->diceSound.get()}};
  // EXPECT rather than ASSERT, so that one run names each missing reference instead of stopping at
  // the first.
  for (const auto& [name, ref] : refs)
    EXPECT_NE(ref, nullptr) << name;
  // The islands are held to a fixed six, while the levels are held to whatever the loaded content
  // lists. Adding a level to the content therefore moves the second expectation by itself but not
  // the first.
  EXPECT_EQ(gc.diceLands.size(), 6u);
  EXPECT_EQ(gc.levels.size(), f.content().levels.size());
  EXPECT_FALSE(game::ScreensHoldTheDie(f.engine())) << "every screen starts closed";
}

// After one frame the interface canvas is still switched off, and it is on once the objective
// opens. The first check reads the canvas's own flag; the second uses `activeInHierarchy`, which
// also needs its parents to be on. The opening text is compared word for word, so rewording it
// means editing this test too.
TEST(GamePlayHud, InterfaceStartsHiddenAndShowsWithTheObjective) {
  GamePlayFixture f;
  f.harness().Step();
  EXPECT_FALSE(f.controller()->uiCanvas->gameObject().activeSelf());
  ASSERT_TRUE(f.StepToObjective());
  EXPECT_TRUE(f.controller()->uiCanvas->gameObject().activeInHierarchy());
  EXPECT_FALSE(f.ui()->BackgroundOverlayForDice->activeSelf());
  EXPECT_EQ(f.PopupText(f.ui()->popups->oneBtnPopUp), "Roll the dice for Player Movement");
}

// Bar order means that the index in `energyCells` grows with the position on the bar: each cell
// must stand strictly further along x than the one before it. Two cells at the same x would fail,
// and so would a list filled from right to left.
TEST(GamePlayHud, EnergyBarHasTenCellsInBarOrder) {
  GamePlayFixture f;
  const auto& cells = f.energy()->energyCells;
  ASSERT_EQ(cells.size(), 10u);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(cells[i]->cellImage, nullptr);
    EXPECT_TRUE(cells[i]->cellImage->enabled());
    // The first cell has no left neighbour; the comparisons run from the pair 1 and 0 up to 9 and
    // 8.
    if (i > 0) {
      EXPECT_GT(cells[i]->gameObject().WorldPosition().x,
                cells[i - 1]->gameObject().WorldPosition().x);
    }
  }
  EXPECT_EQ(f.energy()->currentEnergyCells, 10);
}

TEST(GamePlayHud, ObjectiveLinesNameTheKeyThenTheDoor) {
  GamePlayFixture f;
  const auto& lines = f.ui()->readouts->objectiveTexts->objectiveTexts;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->text(), "Find the Exit Key");
  EXPECT_EQ(lines[1]->text(), "Locate the Exit Tile");
}

// Where the die shows, nothing of the display may take the press, in each state of play a
// roll can start from.
TEST(GamePlayHud, NothingOfTheDisplayCoversTheDie) {
  // `levelIndex` counts from zero while the state's name counts from one, so index 3 goes with
  // "level 4 play". The name goes into the failure trace.
  struct Case {
    int levelIndex;
    const char* state;
  };
  for (const Case c : {Case{0, "level 1 overlay"}, Case{3, "level 4 play"}}) {
    SCOPED_TRACE(c.state);
    GamePlayFixture f({.levelIndex = c.levelIndex});
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    f.harness().Step(2);
    // A null result means that no graphic of the display claims the press at the die's place. The
    // tap that follows then proves that the press really starts a roll, which the hit test alone
    // would not show.
    EXPECT_EQ(f.engine().ui.HitTest(DieOnScreen(f)), nullptr);
    EXPECT_TRUE(f.TapDice()) << f.lastError();
  }
}

// Index 2 is the third level. Here the hint button is pressed before the roll, and the overlay
// waited for is `backgroundOverlayRedo` with its own button `DiceReRollCheckRedo`, not the
// `DiceReRollCheck` pair used by the level 4 tests. While that overlay is up the die's place must
// still be free of graphics, and the button must still take a click.
TEST(GamePlayHud, ReRollOverlayOfLevelThreeLetsTheDieAndItsButtonBePressed) {
  GamePlayFixture f({.levelIndex = 2});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  ASSERT_TRUE(f.harness().Click(*f.ui()->hints->hintBtn));
  f.harness().StepSeconds(1.1);
  ASSERT_TRUE(f.TapDice());
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.ui()->backgroundOverlayRedo->activeSelf(); }));
  f.harness().StepSeconds(1.1);
  EXPECT_EQ(f.engine().ui.HitTest(DieOnScreen(f)), nullptr);
  EXPECT_TRUE(f.harness().Click(*f.ui()->DiceReRollCheckRedo)) << f.harness().lastError();
  // One roll came from the tap and one from the button, so the count is 2. A count of 1 would mean
  // that the click landed without starting a roll.
  EXPECT_EQ(f.dice()->count(), 2) << "the re-roll button rolled the die";
}

// The counterpart of the uncovered-die test: one frame after the tap the same point on the screen
// has to hit a graphic, and it has to belong to `BackgroundOverlayForDice`. Checking the owner
// matters, because some other graphic lying there by accident would also give a result that is not
// null.
TEST(GamePlayHud, DieIsCoveredWhileItRolls) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  ASSERT_TRUE(f.TapDice());
  f.harness().Step();
  engine::Graphic* top = f.engine().ui.HitTest(DieOnScreen(f));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(&top->gameObject(), f.ui()->BackgroundOverlayForDice);
}

// The roll is forced to 2 so that the landing tile, and with it what happens after the walk, is
// the same in each run. The test then waits for the button itself to become active rather than for
// a fixed time, so a change in the length of the walk does not break it. Tap plus button give a
// count of 2.
TEST(GamePlayHud, ReRollButtonRollsAgainInTheWindow) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  f.ForceRoll(2);
  ASSERT_TRUE(f.TapDice());
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.ui()->DiceReRollCheck->isActiveAndEnabled(); }));
  EXPECT_TRUE(f.harness().Click(*f.ui()->DiceReRollCheck)) << f.harness().lastError();
  EXPECT_EQ(f.dice()->count(), 2);
}

// Each button is pressed with a real click on the board, then the screen it should open is checked
// from three sides: it is visible, it counts as holding the die, and a tap on the die is refused.
// The store and the hint button are looked up by their scene names, so renaming those objects
// breaks this test.
TEST(GamePlayHud, DisplayButtonsOpenTheirScreens) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  game::UiManager& ui = *f.ui();
  struct Case {
    const char* name;
    engine::Button* open;
    engine::SceneObject* screen;
  };
  engine::Button* hintPopupBtn = f.harness().Get("HintPopupBtn").GetComponent<engine::Button>();
  for (const Case& c : {Case{"settings", ui.settingBtn, ui.popups->SettingScreen},
                        Case{"store", ui.store, &f.harness().Get("StorePanel")},
                        Case{"hint pop-up", hintPopupBtn, ui.popups->hintPopup},
                        Case{"home", ui.home, &ui.popups->warningPopUp->gameObject()}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(f.harness().Click(*c.open)) << f.harness().lastError();
    EXPECT_TRUE(c.screen->activeInHierarchy());
    EXPECT_TRUE(game::ScreensHoldTheDie(f.engine()));
    EXPECT_FALSE(f.TapDice()) << "a screen over the board takes the tap";
    // Closed by hand so that the next button is not covered by this screen. The closing buttons
    // are left out of it here, and the check after it shows that switching the object off is
    // enough to release the die.
    c.screen->SetActive(false);
    f.engine().time.timeScale = 1.0f; // the home button paused the game
    EXPECT_FALSE(game::ScreensHoldTheDie(f.engine()));
  }
  // The shown hint is compared with the content of the same zero-based index the fixture was
  // started with, 3, so a display that counted levels from one would show the wrong level's hint
  // and fail.
  EXPECT_EQ(f.harness().Get("HintText").GetComponent<engine::Text>()->text(),
            f.content().levels[3].hint);
}

// Stops at the open objective instead of closing it, because that pop-up's own button is the first
// press to be heard.
TEST(GamePlayHud, EveryPressOfAButtonIsHeard) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjective());
  engine::AudioSource& click = *game::SoundManager::soundManager->btnAudio;
  game::UiManager& ui = *f.ui();
  // The source is silenced before each press. Otherwise `isPlaying` could still be true from an
  // earlier click, and the check would pass without this press having made a sound.
  click.Stop();
  ASSERT_TRUE(f.ClickPopupButton(ui.popups->oneBtnPopUp)) << f.lastError();
  EXPECT_TRUE(click.isPlaying()) << "the objective's button";
  click.Stop();
  ASSERT_TRUE(f.harness().Click(*ui.hints->hintBtnWithAd)) << f.harness().lastError();
  EXPECT_TRUE(click.isPlaying()) << "the hint button";
}

// Both pictures of the bulb are checked, since showing the lit one without hiding the unlit one
// would draw the two together. The click at the end goes through to the handler, which leaves its
// trace in the log.
TEST(GamePlayHud, HintWithAdButtonShowsLitFromLevelFour) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  game::UiManager& ui = *f.ui();
  EXPECT_TRUE(ui.hints->hintBtnWithAd->isActiveAndEnabled());
  EXPECT_TRUE(ui.hints->activebulb->activeInHierarchy());
  EXPECT_FALSE(ui.hints->deActivebulb->activeInHierarchy());
  EXPECT_TRUE(f.harness().Click(*ui.hints->hintBtnWithAd)) << f.harness().lastError();
  // The scene runs no advertisement manager: the press reached the request for one.
  EXPECT_TRUE(
      f.harness().log().Contains("OnHintWithAdBtnClick: no rewarded-ad manager is running"));
}

// The rolled number's card: drawn, at its full size.
bool CardShown(const engine::SceneObject& block) {
  // Two objects are read: the child card says whether anything is drawn, and the block above it
  // carries the scale. While the block is still growing, at a scale of 0.5 say, the card is active
  // but does not count as shown. The limit is 0.99 rather than 1 to allow for rounding at the end
  // of the growth.
  const engine::SceneObject* card = block.FindChild("DiceNumberBlockCard");
  return card != nullptr && card->activeInHierarchy() && block.localScale.x > 0.99f;
}

// Hidden where it stands: not drawn, and not moved away.
bool CardHiddenInPlace(const engine::SceneObject& block, engine::vec3 place) {
  // Reads the card's own flag, so a card that is merely inside a switched-off parent does not
  // count as hidden. The position is compared exactly on purpose: hiding has to leave it
  // untouched, so even a small shift counts as a move.
  const engine::SceneObject* card = block.FindChild("DiceNumberBlockCard");
  return card != nullptr && !card->activeSelf() && block.localPosition == place;
}

// Follows the block through two rolls. The place is recorded before the first roll and compared
// again after it, so a block that is hidden by being moved off the screen fails. The second roll,
// a 4, is checked during the walk and not after it, which shows that the number comes back after
// having gone once.
TEST(GamePlayHud, RolledNumberPopsUpInItsPlaceAndGoesAgain) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  engine::SceneObject& block = f.ui()->readouts->diceNumberBlock->gameObject();
  const engine::vec3 place = block.localPosition;
  EXPECT_TRUE(CardHiddenInPlace(block, place)) << "nothing is drawn before a roll";
  ASSERT_TRUE(f.RollAndWalk(3));
  // The walk has ended: the block holds its number a moment, then goes again.
  EXPECT_TRUE(CardShown(block));
  EXPECT_EQ(block.localPosition, place);
  f.harness().StepSeconds(1.4);
  EXPECT_TRUE(CardHiddenInPlace(block, place));
  // Tile 3 gives an extra energy cell: its pop-up comes first.
  ASSERT_TRUE(f.StepUntilOpen(f.ui()->popups->oneBtnPopUp));
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->oneBtnPopUp)) << f.lastError();
  f.ForceRoll(4);
  ASSERT_TRUE(f.TapDice());
  // Waits for the walk and then half a second more, so that the block has had time to grow to full
  // size before `CardShown` looks at it.
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.player()->isWalking(); }));
  f.harness().StepSeconds(0.5);
  EXPECT_EQ(f.ui()->readouts->diceNumberText->text(), "4");
  EXPECT_TRUE(CardShown(block));
}

// A one-tile walk is short: the number it walked stays readable for a second all the same,
// though the record is emptied at the arrival as before.
TEST(GamePlayHud, ALandedOneStaysOnScreenForASecond) {
  // Two texts are involved: `diceNumberText` is the record, which the arrival empties, and the
  // label under the card is what the player sees. The one-tile walk is the case where they differ
  // most visibly, since the record is gone while the label must still read "1".
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  engine::SceneObject& block = f.ui()->readouts->diceNumberBlock->gameObject();
  const engine::SceneObject* shown =
      block.FindChild("DiceNumberBlockCard")->FindChild("DiceNumberShown");
  ASSERT_NE(shown, nullptr);
  const auto onScreen = [&] { return CardShown(block); };
  f.ForceRoll(1);
  ASSERT_TRUE(f.TapDice());
  ASSERT_TRUE(f.harness().StepUntil(onScreen, 10.0)) << "the number never came in";
  // Taken when the card first counts as shown, at full size, so the time it spends growing is not
  // part of the measured second. If it came in at 3.2 s, it may not stop counting as shown before
  // 4.2 s. The clock is the game's own, so the result does not depend on how fast the test machine
  // runs.
  const double cameIn = f.engine().time.time;
  EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), "1");
  ASSERT_TRUE(f.harness().StepUntil([&] { return !onScreen(); }, 10.0));
  EXPECT_GE(f.engine().time.time - cameIn, 1.0) << "on screen for too short a time";
  EXPECT_EQ(f.ui()->readouts->diceNumberText->text(), "") << "the arrival emptied the record";
  EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), "1") << "it went showing its number";
}

// Finds a label by its scene name and returns a reference into the fixture's scene, so the result
// must not outlive `f`. ASSERT macros return without a value and cannot be used in a function like
// this one, which is why the check is an EXPECT with the name attached.
const engine::Text& LabelNamed(GamePlayFixture& f, const char* name) {
  const auto* text = f.harness().Get(name).GetComponent<engine::Text>();
  EXPECT_NE(text, nullptr) << name;
  return *text;
}

// The label is compared with the live cell count and the count is then pinned to 9, so the two
// cannot be wrong together unnoticed. A roll costs one cell whatever its number: from 10, a walk
// of two tiles leaves 9 and the label reads "9/10".
TEST(GamePlayHud, TheEnergyCountStandsBesideTheCells) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  f.harness().Step();
  EXPECT_EQ(LabelNamed(f, "EnergyCount").text(), "10/10");
  ASSERT_TRUE(f.RollAndWalk(2));
  f.harness().Step();
  EXPECT_EQ(LabelNamed(f, "EnergyCount").text(),
            std::to_string(f.energy()->currentEnergyCells) + "/10");
  EXPECT_EQ(f.energy()->currentEnergyCells, 9);
}

// The window after a first landing lasts as the player's walk waits for it; its button counts
// the whole seconds left, and stands still with the game while the home confirmation asks.
TEST(GamePlayHud, TheReRollButtonCountsDownItsWindow) {
  // The captions fit a count from 4 rounded up to whole seconds. After 1.05 s of play 2.95 s are
  // left and the button reads 3; the two paused seconds change nothing; after two more seconds of
  // play 0.95 s are left and it reads 1. The extra 0.05 s keeps the reading away from the instant
  // at which the number changes.
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  f.ForceRoll(2);
  ASSERT_TRUE(f.TapDice());
  engine::SceneObject& button = f.ui()->DiceReRollCheck->gameObject();
  ASSERT_TRUE(f.harness().StepUntil([&] { return button.activeInHierarchy(); }, 10.0));
  const engine::Text& caption = *button.FindChild("Caption")->GetComponent<engine::Text>();
  EXPECT_EQ(caption.text(), "Roll again (4)");
  f.harness().StepSeconds(1.05);
  EXPECT_EQ(caption.text(), "Roll again (3)");
  ASSERT_TRUE(f.harness().Click(*f.ui()->home)) << f.harness().lastError();
  f.harness().StepSeconds(2.0);
  EXPECT_EQ(caption.text(), "Roll again (3)") << "paused with the game";
  // Index 1 is the confirmation's second button. The count resumes after this press, so it stands
  // for staying in the game.
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->warningPopUp, 1)) << f.lastError();
  f.harness().StepSeconds(2.0);
  EXPECT_EQ(caption.text(), "Roll again (1)");
  ASSERT_TRUE(f.harness().StepUntil([&] { return !button.activeInHierarchy(); }, 2.0))
      << "the window closes when its count runs out";
}

// The frost of a lock lies on the board alone: a sheet of the 3D scene, not part of the display
// (so nothing of the display is ever under it), whole over every tile of the level, the biggest
// ring's included, with the die's island in the middle.
TEST(GamePlayHud, TheFrostOfALockLiesOverTheWholeBoardAndNotTheDisplay) {
  // Indices 0 and 5 are the first and the sixth level, the two ends of the range of boards.
  for (int index : {0, 5}) {
    SCOPED_TRACE(testing::Message() << "level index " << index);
    GamePlayFixture f({.levelIndex = index});
    ASSERT_TRUE(f.StepToObjectiveAndClose());
    engine::SceneObject& frost = *f.ui()->animations->freezingEffect;
    EXPECT_EQ(frost.GetComponent<engine::RectTransform>(), nullptr);
    // Climbs from the sheet to the root, since a canvas on any ancestor would make the frost part
    // of the display even if the sheet itself carries none.
    for (const engine::SceneObject* o = &frost; o != nullptr; o = o->parent())
      EXPECT_EQ(o->GetComponent<engine::Canvas>(), nullptr) << "the frost is on a canvas";
    const auto* sheet = frost.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(sheet, nullptr);
    const engine::Material& ice = *sheet->currentMaterial();
    const engine::vec3 half = 0.5f * (sheet->mesh->boundsMax - sheet->mesh->boundsMin);
    // The radius inside which the sheet is at full strength. It uses the shorter half side, so the
    // circle fits the sheet in both directions. With half sides of 10 and 8 and an `edgeFade` of
    // 0.25 it would be 0.75 * 8 = 6.
    const float whole = (1.0f - ice.edgeFade) * std::min(half.x, half.z); // not yet fading
    const engine::vec3 middle = frost.WorldPosition();
    const size_t tiles = f.content().levels[static_cast<size_t>(index)].tiles.size();
    for (size_t t = 0; t < tiles; ++t) {
      const engine::vec3 p = f.tile(static_cast<int>(t))->gameObject().WorldPosition();
      // Half the diagonal of a tile, the furthest its corner can be from its centre. Added to the
      // centre's distance it covers the tile however it is turned: a tile of 3 by 4 adds 2.5, so
      // at a distance of 3 it needs a radius of 5.5.
      const float corner = 0.5f * glm::length(engine::vec2(game::gameplay::kTileSize.x,
                                                           game::gameplay::kTileSize.z));
      EXPECT_LE(glm::length(engine::vec2(p.x - middle.x, p.z - middle.z)) + corner, whole)
          << "tile " << t << " is not wholly under the frost";
      // The tile's position is its centre, so half its height is added to reach the top face. The
      // frost has to lie strictly above that.
      EXPECT_GT(middle.y, p.y + 0.5f * game::gameplay::kTileSize.y)
          << "the frost is under tile " << t;
    }
    EXPECT_GT(ice.color.a, 0.2f);
    EXPECT_LT(ice.color.a, 0.7f) << "the tiles must read through the frost";
  }
}

// Switches the effect on directly instead of landing on a freezing tile. The empty hit test shows
// that no graphic blocks the press, so the refused tap must come from the die's side and not from
// the display. A frost that swallowed presses would also fail the settings click at the end.
TEST(GamePlayHud, FreezeShowsFrostThatRefusesTheDie) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  f.ui()->animations->freezingEffect->SetActive(true);
  f.harness().Step();
  EXPECT_EQ(f.engine().ui.HitTest(DieOnScreen(f)), nullptr) << "the frost only shows";
  EXPECT_FALSE(f.TapDice());
  EXPECT_TRUE(f.harness().Click(*f.ui()->settingBtn)) << "the display stays usable";
}

} // namespace
