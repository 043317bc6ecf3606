// The pop-up layer the scene builds: every pop-up's buttons can be pressed, notices open over
// every other screen, a screen over the board keeps the die from rolling, and the store and
// settings screens are wired.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/ui/safe_area.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/content/tuning_content.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using game::GenericPopTypeEnum;
using testing_support::GamePlayFixture;

// Counts the presses of a pop-up's two choices apart, so that a button wired to the wrong choice
// shows up as a wrong count. `Open` captures it by reference, so it has to live for as long as the
// pop-up may still be pressed.
struct Pressed {
  int one = 0;
  int two = 0;
};

// Opens `p` as the game does, from a description whose choices count their presses.
void Open(game::UiManager& ui, game::UiPopUp* p, Pressed& pressed) {
  // The kind is read from the scene object's own mark, so the helper works for any pop-up without
  // a table here. The assertion leaves only this function: the calling test goes on and fails at
  // its next check.
  const auto* screen = p->gameObject().GetComponent<game::GameScreen>();
  ASSERT_NE(screen, nullptr) << p->gameObject().name() << " is not marked as a screen";
  // The roles are optional, and a choice is added just for the ones the kind has. A one-button
  // kind therefore gets a single choice, and its `two` count stays 0.
  const game::ButtonRoles roles = game::RolesOf(screen->kind);
  game::PopupDescription description{.text = "message"};
  if (roles.one)
    description.choices.push_back({*roles.one, [&pressed] { ++pressed.one; }});
  if (roles.two)
    description.choices.push_back({*roles.two, [&pressed] { ++pressed.two; }});
  ui.popups->Open(screen->kind, description);
}

// The screens that are `UiPopUp` components. The settings, hint, key-found and store panels are
// plain scene objects and are added separately by the tests that need them.
std::vector<game::UiPopUp*> SixPopups(game::UiManager& ui) {
  return {ui.popups->oneBtnPopUp, ui.popups->twoBtnPopUp,       ui.popups->punishmentPopup,
          ui.popups->winScreen,   ui.popups->tutorialWinScreen, ui.popups->warningPopUp};
}

// Starts each test on level index 3 with the objective already closed, so no screen is open and
// the die is free. If that start fails, the fatal check in `SetUp` keeps the test body from
// running on a half-opened scene.
class GamePlayPopups : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError(); }
  GamePlayFixture f{{.levelIndex = 3}};
};

// Opens the six pop-ups in turn and clicks their buttons through the real input path.
TEST_F(GamePlayPopups, EveryPopupsButtonsCanBePressed) {
  game::UiManager& ui = *f.ui();
  for (game::UiPopUp* p : SixPopups(ui)) {
    SCOPED_TRACE(p->gameObject().name());
    Pressed pressed;
    Open(ui, p, pressed);
    EXPECT_TRUE(f.ClickPopupButton(p, 0)) << f.lastError();
    // The second button is clicked on the same opening as the first, so a press must leave the
    // pop-up standing. The first count is checked after both clicks, which also catches a second
    // button that fires the first choice as well.
    if (dynamic_cast<game::TwoBtnPopup*>(p)) {
      EXPECT_TRUE(f.ClickPopupButton(p, 1)) << f.lastError();
      EXPECT_EQ(pressed.two, 1);
    }
    EXPECT_EQ(pressed.one, 1);
    // Closed by hand, or it would lie over the next pop-up and take its clicks.
    p->gameObject().SetActive(false);
  }
}

// Puts the notice over eight screens in turn: three panels and the five other pop-ups. The lower
// screen is opened first and the click must still reach the notice, so what is tested is the
// drawing and hit order and not just visibility.
TEST_F(GamePlayPopups, NoticeOpensOverEveryOtherScreenAndCanBePressed) {
  game::UiManager& ui = *f.ui();
  std::vector<engine::SceneObject*> screens = {ui.popups->SettingScreen, ui.popups->hintPopup,
                                               &f.harness().Get("StorePanel")};
  for (game::UiPopUp* p : SixPopups(ui)) {
    // The notice is left out because it cannot lie over itself.
    if (p != ui.popups->oneBtnPopUp)
      screens.push_back(&p->gameObject());
  }
  for (engine::SceneObject* screen : screens) {
    SCOPED_TRACE(screen->name());
    screen->SetActive(true);
    Pressed pressed;
    Open(ui, ui.popups->oneBtnPopUp, pressed);
    EXPECT_TRUE(f.ClickPopupButton(ui.popups->oneBtnPopUp, 0)) << f.lastError();
    EXPECT_EQ(pressed.one, 1);
    ui.popups->oneBtnPopUp->gameObject().SetActive(false);
    screen->SetActive(false);
  }
}

// Closing an upper screen leaves the lower one holding the die: the stack is what is open.
TEST_F(GamePlayPopups, DieStaysStillUnderALowerScreenAfterTheUpperCloses) {
  // Opens the energy pop-up and then the notice over it. The top screen must change from `Notice`
  // back to `EnergyFinished` when the notice goes, without anything reopening the lower one. The
  // die must give its reason, refuse the tap and still count 0 rolls, while the energy pop-up's
  // second button goes on working.
  game::UiManager& ui = *f.ui();
  Pressed energy, notice;
  Open(ui, ui.popups->twoBtnPopUp, energy);
  Open(ui, ui.popups->oneBtnPopUp, notice);
  EXPECT_EQ(game::TopScreen(f.engine())->kind, game::ScreenKind::Notice);
  ASSERT_TRUE(f.ClickPopupButton(ui.popups->oneBtnPopUp, 0));
  ui.popups->oneBtnPopUp->gameObject().SetActive(false);
  EXPECT_TRUE(game::ScreensHoldTheDie(f.engine())) << "the energy pop-up is still open";
  EXPECT_EQ(game::TopScreen(f.engine())->kind, game::ScreenKind::EnergyFinished);
  EXPECT_STREQ(f.dice()->TurnRefusal(), "a pop-up or screen is open");
  EXPECT_FALSE(f.TapDice());
  EXPECT_EQ(f.dice()->count(), 0);
  EXPECT_TRUE(f.ClickPopupButton(ui.popups->twoBtnPopUp, 1)) << "the lower screen is still usable";
}

// Covers ten screens: four panels and the six pop-ups. They are shown by switching the objects on,
// so holding the die has to follow from a screen being active and not from the way it was opened.
// The closing tap proves that the refusals came from the screens and not from a die that was
// unable to roll.
TEST_F(GamePlayPopups, EveryScreenOverTheBoardRefusesTheDie) {
  game::UiManager& ui = *f.ui();
  std::vector<engine::SceneObject*> screens = {ui.popups->SettingScreen, ui.popups->hintPopup,
                                               ui.popups->keyFoundPopUp,
                                               &f.harness().Get("StorePanel")};
  for (game::UiPopUp* p : SixPopups(ui))
    screens.push_back(&p->gameObject());
  for (engine::SceneObject* screen : screens) {
    SCOPED_TRACE(screen->name());
    screen->SetActive(true);
    EXPECT_TRUE(game::ScreensHoldTheDie(f.engine()));
    EXPECT_FALSE(f.TapDice());
    // The tap may press what lies at the die's place on the screen (a store's row opens its
    // notice): that closes too.
    for (engine::SceneObject* opened : screens)
      opened->SetActive(false);
    EXPECT_FALSE(game::ScreensHoldTheDie(f.engine()));
  }
  EXPECT_TRUE(f.TapDice()) << "with every screen closed the die rolls";
}

// Reads the line's own flag, because the pop-ups are closed at this point and `activeInHierarchy`
// would be false for the win screens too. The sun rays are checked to sit below their win screen,
// so that they appear and go with it.
TEST_F(GamePlayPopups, OnlyTheWinScreensShowTheCoinsLine) {
  game::UiManager& ui = *f.ui();
  for (game::UiPopUp* p : SixPopups(ui)) {
    const bool win = p == ui.popups->winScreen || p == ui.popups->tutorialWinScreen;
    EXPECT_EQ(p->rewardedCoinsText->gameObject().activeSelf(), win) << p->gameObject().name();
  }
  EXPECT_TRUE(ui.winScreenSunRays->IsDescendantOf(ui.popups->winScreen->gameObject()));
  EXPECT_TRUE(
      ui.tutorialWinScreenSunRays->IsDescendantOf(ui.popups->tutorialWinScreen->gameObject()));
}

// Samples the flight at its two ends. The scale is read straight after opening, before any step,
// when it must be about 0.1. After 1.5 s the panel must be within 2 units of `defaultPos` and at a
// scale of 0.9, which is its resting size, not 1.
TEST_F(GamePlayPopups, ClueFliesInFromThePiecesTileAndComesToRest) {
  game::UiManager& ui = *f.ui();
  auto* generic = ui.popups->oneBtnPopUp->gameObject().GetComponent<game::GenericPopUp>();
  ASSERT_NE(generic, nullptr);
  Pressed pressed;
  Open(ui, ui.popups->oneBtnPopUp, pressed);
  engine::SceneObject& panel = *generic->infoPopUp;
  EXPECT_NEAR(panel.localScale.x, 0.1f, 0.02f);
  f.harness().StepSeconds(1.5);
  const engine::vec3 rest = ui.popups->defaultPos->WorldPosition();
  EXPECT_NEAR(panel.WorldPosition().x, rest.x, 2.0f);
  EXPECT_NEAR(panel.WorldPosition().y, rest.y, 2.0f);
  EXPECT_NEAR(panel.localScale.x, 0.9f, 0.01f);
}

TEST_F(GamePlayPopups, KeyFoundPanelClosesThroughTheController) {
  game::UiManager& ui = *f.ui();
  // Sets the state of a found key by hand instead of walking to the tile. The close button then
  // has four things to do: hide the panel, show the display's `keyFound` object, bring the die's
  // platform back and clear the player's `keyFound` flag. The last two names are the same but one
  // is a scene object and the other a bool.
  ui.popups->keyFoundPopUp->SetActive(true);
  f.controller()->dicePlatform->SetActive(false);
  f.player()->keyFound = true;
  engine::Button* close = f.harness().Get("CloseKeyFound").GetComponent<engine::Button>();
  ASSERT_TRUE(f.harness().Click(*close)) << f.harness().lastError();
  EXPECT_FALSE(ui.popups->keyFoundPopUp->activeSelf());
  EXPECT_TRUE(ui.keyFound->activeSelf());
  EXPECT_TRUE(f.controller()->dicePlatform->activeSelf());
  EXPECT_FALSE(f.player()->keyFound);
}

// The purchases add up over one open store. From 250 coins one star costs 50 and leaves 200; five
// more cost 200 and leave 0 coins and 6 stars. The order of the cases matters, since their
// expected values are running totals. A further star then meets an empty purse and must open the
// notice.
TEST_F(GamePlayPopups, StoreButtonsBuyStars) {
  f.harness().prefs().SetInt("Coins", 250);
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  struct Case {
    const char* button;
    int starsAfter;
    int coinsAfter;
  };
  for (const Case& c : {Case{"Buy1Star", 1, 200}, Case{"Buy5Stars", 6, 0}}) {
    ASSERT_TRUE(f.harness().Click(*f.harness().Get(c.button).GetComponent<engine::Button>()))
        << f.harness().lastError();
    EXPECT_EQ(f.harness().prefs().GetInt("Stars"), c.starsAfter) << c.button;
    EXPECT_EQ(f.harness().prefs().GetInt("Coins"), c.coinsAfter) << c.button;
  }
  f.harness().StepSeconds(0.5); // the coin counter rolls down to what is left
  EXPECT_EQ(f.ui()->readouts->coinsNum->text(), "0");
  // Too few coins: the notice opens over the store and can be pressed.
  ASSERT_TRUE(f.harness().Click(*f.harness().Get("Buy1Star").GetComponent<engine::Button>()));
  ASSERT_TRUE(f.StepUntilOpen(f.ui()->popups->oneBtnPopUp, 1.0));
  EXPECT_EQ(f.PopupText(f.ui()->popups->oneBtnPopUp), "You don't have enough coins");
  EXPECT_TRUE(f.ClickPopupButton(f.ui()->popups->oneBtnPopUp, 0)) << f.lastError();
}

// Presses the same offer twice, first with the network forced off and then on. Offline the press
// ends in the notice, which has to be closed before the row can be clicked again. Online it gets
// as far as the advertisement request, and the watched count stays at "0" because no advertisement
// was seen.
TEST_F(GamePlayPopups, CoinOfferButtonsAskForTheirAdvertisement) {
  f.engine().network.Force(false);
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  ASSERT_TRUE(f.harness().Click(*f.controller()->coinOffers->offers[2].watchAdBtn))
      << f.harness().lastError();
  EXPECT_EQ(f.PopupText(f.ui()->popups->oneBtnPopUp), "OOPS! INTERNET CONNECTION IS REQUIRED");
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->oneBtnPopUp, 0)) << f.lastError();

  f.engine().network.Force(true);
  ASSERT_TRUE(f.harness().Click(*f.controller()->coinOffers->offers[2].watchAdBtn));
  // The scene runs no advertisement manager: the press reached the request for one.
  EXPECT_TRUE(f.harness().log().Contains("PurchaseCoinOffer: no rewarded-ad manager is running"));
  EXPECT_EQ(f.controller()->coinOffers->offers[2].watchedCountText->text(), "0");
}

// The first comparison comes before any change, as it tests loading and not storing. Moving the
// volume slider must then do two things at once: write the preference and change the listener's
// volume. For the music slider the stored preference is what is checked.
TEST_F(GamePlayPopups, VolumeSlidersShowAndStoreTheVolumes) {
  ASSERT_TRUE(f.harness().Click(*f.ui()->settingBtn));
  auto* slider = f.harness().Get("VolumeSlider").GetComponent<engine::Slider>();
  // The scene put the stored volume on its slider when it loaded.
  EXPECT_FLOAT_EQ(slider->value(), f.harness().prefs().GetFloat("_GAMEVOLUME"));
  slider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(f.harness().prefs().GetFloat("_GAMEVOLUME"), 0.8f);
  EXPECT_FLOAT_EQ(f.engine().audio.listenerVolume(), 0.8f);
  auto* music = f.harness().Get("MusicSlider").GetComponent<engine::Slider>();
  music->SetValue(1.0f);
  EXPECT_FLOAT_EQ(f.harness().prefs().GetFloat("_MUSIC"), 1.0f);
  EXPECT_TRUE(f.harness().Click(*f.ui()->settingCloseBtn));
  EXPECT_FALSE(f.ui()->popups->SettingScreen->activeSelf());
}

// Reads the title kinds without opening the pop-ups from here. They serve as the starting picture,
// which an opening may replace: the title test below has the one-button pop-up show a key and then
// a reward.
TEST_F(GamePlayPopups, FirstTitleKindsSuitEachPopup) {
  game::UiManager& ui = *f.ui();
  auto kind = [](game::UiPopUp* p) {
    return p->gameObject().GetComponent<game::GenericPopUp>()->popUpType;
  };
  EXPECT_EQ(kind(ui.popups->oneBtnPopUp), GenericPopTypeEnum::Objective);
  EXPECT_EQ(kind(ui.popups->twoBtnPopUp), GenericPopTypeEnum::PUNISHMENT);
  EXPECT_EQ(kind(ui.popups->punishmentPopup), GenericPopTypeEnum::PUNISHMENT);
  EXPECT_EQ(kind(ui.popups->winScreen), GenericPopTypeEnum::REWARD);
  EXPECT_EQ(kind(ui.popups->tutorialWinScreen), GenericPopTypeEnum::REWARD);
  EXPECT_EQ(kind(ui.popups->warningPopUp), GenericPopTypeEnum::Objective);
}

} // namespace

namespace {

// Returns the sprite by address. The tests compare it with what `SpriteNamed` gives for a name, so
// equal means the very same sprite object and not just a similar picture.
const engine::Sprite* TitleShown(game::UiPopUp* p) {
  return p->gameObject().GetComponent<game::GenericPopUp>()->popUpTitleImage->sprite;
}

// The one-button pop-up tells the key from a reward by its picture, though both open with the
// reward's title kind; the home confirmation shows the way out, not the objective's target.
// A star package's price is an edit of the tuning file alone: the store's row says the new
// price and a purchase takes it.
TEST(GamePlayStore, APriceEditedInTheTuningIsShownAndTaken) {
  std::ifstream in(std::string(testing_support::kAssetsDir) + "/tuning.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string package = R"({"stars": 3, "price": 100})";
  // Fatal, since `replace` would throw on a position that was not found. The search is for the
  // exact text, spaces included, so reformatting that entry in the tuning file stops the test
  // here.
  ASSERT_NE(text.find(package), std::string::npos);
  text.replace(text.find(package), package.size(), R"({"stars": 3, "price": 120})");
  auto tuning = game::ParseTuning(text, "tuning.json");
  ASSERT_TRUE(tuning.ok()) << tuning.error().Message();
  game::GameContent content = GamePlayFixture::AssetContent();
  content.tuning = std::move(tuning).value();

  GamePlayFixture f({.content = std::move(content), .levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  // 130 coins tell the two prices apart: at the edited 120 the purchase leaves 10, at the former
  // 100 it would leave 30.
  f.harness().prefs().SetInt("Coins", 130);
  ASSERT_TRUE(f.harness().Click(*f.ui()->store));
  auto& row = *f.harness().Get("Buy3Stars").GetComponent<engine::Button>();
  ASSERT_NE(game::ui_kit::CaptionOf(row), nullptr);
  EXPECT_EQ(game::ui_kit::CaptionOf(row)->text(), "3 stars - 120 coins");
  ASSERT_TRUE(f.harness().Click(row)) << f.harness().lastError();
  EXPECT_EQ(f.harness().prefs().GetInt("Stars"), 3);
  EXPECT_EQ(f.harness().prefs().GetInt("Coins"), 10);
}

TEST(GamePlayPopupTitles, TheKeyShowsAKeyARewardAGiftAndLeavingADoor) {
  using game::TileType;
  // A level of four tiles made for this test: start, key, reward, exit door. Two rolls of 1 land
  // on the key and then on the reward, so both notices come up in a known order in the same
  // pop-up.
  GamePlayFixture f(
      {.content = GamePlayFixture::ContentWithLevel(GamePlayFixture::MakeLevel(
           {GamePlayFixture::TileOf(TileType::START_TILE), GamePlayFixture::TileOf(TileType::KEY),
            GamePlayFixture::Reward(game::RewardType::EXTRA_ENERGY_BAR),
            GamePlayFixture::TileOf(TileType::EXITDOOR)}))});
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  game::UiManager& ui = *f.ui();
  ASSERT_TRUE(f.RollAndWalk(1));
  ASSERT_TRUE(f.StepUntilOpen(ui.popups->oneBtnPopUp));
  ASSERT_EQ(f.PopupText(ui.popups->oneBtnPopUp), "You got the key");
  EXPECT_EQ(TitleShown(ui.popups->oneBtnPopUp), game::scene_art::SpriteNamed("title_key"));
  ASSERT_TRUE(f.ClickPopupButton(ui.popups->oneBtnPopUp)) << f.lastError();
  // The key's turn has to be over before the next roll, or the die would still refuse it.
  ASSERT_TRUE(f.StepUntilIdle());

  ASSERT_TRUE(f.RollAndWalk(1));
  ASSERT_TRUE(f.StepUntilOpen(ui.popups->oneBtnPopUp));
  // Both notices use one pop-up object, so this makes sure that its text has changed and that the
  // picture checked next is the reward's and not the key's left over.
  ASSERT_NE(f.PopupText(ui.popups->oneBtnPopUp), "You got the key");
  EXPECT_EQ(TitleShown(ui.popups->oneBtnPopUp), game::scene_art::SpriteNamed("title_reward"));
  ASSERT_TRUE(f.ClickPopupButton(ui.popups->oneBtnPopUp)) << f.lastError();

  ASSERT_TRUE(f.harness().Click(*ui.home)) << f.harness().lastError();
  f.harness().Step();
  ASSERT_TRUE(f.IsOpen(ui.popups->warningPopUp));
  EXPECT_EQ(TitleShown(ui.popups->warningPopUp), game::scene_art::SpriteNamed("title_leave"));
}

} // namespace

namespace {

// Builds the rectangle from centre and size: a centre of (100, 50) and a size of (40, 20) give
// (80, 40) to (120, 60). The object must carry a `RectTransform`, which is read without a check.
engine::ScreenRect RectOnScreen(const engine::SceneObject& o) {
  const auto* rt = o.GetComponent<engine::RectTransform>();
  const engine::vec2 c = rt->ScreenCenter();
  const engine::vec2 half = rt->ScreenSize() * 0.5f;
  return {c - half, c + half};
}

// Needs a shared stretch on both axes. The comparisons are strict, so rectangles that just touch
// do not overlap: 0 to 10 beside 10 to 20 is false.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The notice's card is as tall as what it shows: with its message alone it closes up around the
// picture, the message and OK; with a line under the message the room comes back and the line
// stands between the message and OK, inside the card; cleared, it closes up again.
TEST_F(GamePlayPopups, TheNoticesCardIsSizedToWhatItShows) {
  // Measures the card in three states: message alone, with the note, and cleared. The wait after
  // opening matters because the panel is scaled and moved while it flies in, and screen rectangles
  // taken then would not be comparable with later ones.
  game::UiManager& ui = *f.ui();
  game::UiPopUp* notice = ui.popups->oneBtnPopUp;
  Pressed pressed;
  Open(ui, notice, pressed);
  f.harness().StepSeconds(1.5); // flown in
  engine::SceneObject& card = *notice->gameObject().FindChild("Panel");
  engine::SceneObject& ok = *card.FindChild("BtnOne");
  const float closedUp = card.GetComponent<engine::RectTransform>()->size.y;
  // Screen y grows upwards here, so `max.y` is the top edge of OK. When the card grows for the
  // note, OK moves down and this value must get smaller.
  const float okClosedUp = RectOnScreen(ok).max.y;

  auto* extras = notice->gameObject().GetComponent<game::NoticeExtras>();
  ASSERT_NE(extras, nullptr);
  extras->ShowNote(game::kKeyAlreadyHeld);
  f.harness().Step(2);
  const float full = card.GetComponent<engine::RectTransform>()->size.y;
  EXPECT_GT(full, closedUp + 100.0f) << "the room for the line came back";
  const engine::ScreenRect line = RectOnScreen(extras->note->gameObject());
  const engine::ScreenRect message = RectOnScreen(notice->infoText->gameObject());
  EXPECT_FALSE(Overlap(line, RectOnScreen(ok))) << "the line over OK";
  EXPECT_LT(RectOnScreen(ok).max.y, okClosedUp) << "OK made room below the line";
  EXPECT_GT(message.max.y, line.max.y) << "the message above the line";
  const engine::ScreenRect cardRect = RectOnScreen(card);
  EXPECT_TRUE(cardRect.Contains(line) && cardRect.Contains(RectOnScreen(ok)));

  extras->Clear();
  f.harness().Step(2);
  // Clearing has to bring back the very height measured at first, so showing and clearing a note
  // leaves no growth behind. The click at the end shows that OK still works after being moved
  // twice.
  EXPECT_FLOAT_EQ(card.GetComponent<engine::RectTransform>()->size.y, closedUp);
  EXPECT_TRUE(cardRect.Contains(RectOnScreen(ok)));
  EXPECT_TRUE(f.ClickPopupButton(notice, 0)) << f.lastError();
  EXPECT_EQ(pressed.one, 1);
}

} // namespace
