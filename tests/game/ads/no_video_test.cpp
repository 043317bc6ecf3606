// When no advertisement can be shown (no fill, a failing network) the player is told and the
// game goes on: the next level comes without its interstitial, a rewarded choice can be tried
// again and the other choice still works; nothing is granted without its ad, nothing twice.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using ads_test::AdsGameOptions;
using F = testing_support::GamePlayFixture;

constexpr const char* kNoVideo = "No video available right now";

game::TileContent Empty() {
  return F::TileOf(game::TileType::None);
}

// The ad network's two ways of giving no ad.
struct Outage {
  const char* name;
  // Share of load requests that bring an ad: 0.0 means none does, 1.0 that each one does.
  double fillRate;
  // Loading works, but an ad fails at the moment it should be shown.
  bool failDisplays;
};
constexpr Outage kOutages[] = {{"no fill", 0.0, false}, {"failing displays", 1.0, true}};

AdsGameOptions With(const Outage& o, game::GameContent content, int levelIndex) {
  AdsGameOptions options;
  options.content = std::move(content);
  options.levelIndex = levelIndex;
  options.fillRate = o.fillRate;
  options.failDisplays = o.failDisplays;
  return options;
}

// Steps until the notice shows; true when it did.
bool TellsNoVideo(AdsGame& g) {
  game::UiManager& ui = *g.f.ui();
  return g.h().StepUntil(
      [&] {
        return g.f.IsOpen(ui.popups->oneBtnPopUp) &&
               g.f.PopupText(ui.popups->oneBtnPopUp) == kNoVideo;
      },
      3.0);
}

// Plays ten one-step rolls over empty tiles: the bar is empty and its pop-up open.
bool EmptyTheBar(AdsGame& g) {
  if (!g.f.StepToObjectiveAndClose())
    return false;
  for (int roll = 0; roll < 10; ++roll) {
    if (!g.f.RollAndWalk(1))
      return false;
  }
  return g.f.StepUntilOpen(g.f.ui()->popups->twoBtnPopUp, 3.0);
}

// Builds the start, twelve empty tiles, the key and the door. Ten one-step rolls end on the tenth
// empty tile, and two more still stop short of the key at index 13, so no tile's effect disturbs
// the energy count.
game::GameContent LongLevel(int levelIndex) {
  std::vector<game::TileContent> tiles{F::TileOf(game::TileType::START_TILE)};
  for (int i = 0; i < 12; ++i)
    tiles.push_back(Empty());
  tiles.push_back(F::TileOf(game::TileType::KEY));
  tiles.push_back(F::TileOf(game::TileType::EXITDOOR));
  return F::ContentWithLevel(F::MakeLevel(std::move(tiles)), levelIndex);
}

TEST(NoVideo, TheNextLevelComesWithoutItsInterstitialAndIsPaidOnce) {
  // Offline is no fill at a level's end: the player reads the internet notice and goes on.
  struct Case {
    Outage outage;
    bool offline;
    const char* notice;
  };
  const Case cases[] = {{kOutages[0], false, kNoVideo},
                        {kOutages[1], false, kNoVideo},
                        {{"offline", 1.0, false}, true, "OOPS! INTERNET CONNECTION IS REQUIRED"}};
  for (const Case& c : cases) {
    const Outage& o = c.outage;
    SCOPED_TRACE(o.name);
    game::GameContent content = F::ContentWithLevel(
        F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                      F::TileOf(game::TileType::EXITDOOR)}),
        1);
    content.levels.push_back(content.levels.front());
    AdsGame g(With(o, std::move(content), 1));
    ASSERT_TRUE(g.f.StepToObjectiveAndClose());
    ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
    ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
    game::UiManager& ui = *g.f.ui();
    ASSERT_TRUE(g.f.StepUntilOpen(ui.popups->winScreen, 3.0));
    g.h().StepSeconds(2.0); // the interstitial's first load has had its time
    if (c.offline)
      g.engine().network.Force(false);
    const int coins = g.engine().prefs().GetInt("Coins");
    ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->winScreen, 1)) << g.f.lastError();
    ASSERT_TRUE(g.h().StepUntil(
        [&] {
          return g.f.IsOpen(ui.popups->oneBtnPopUp) &&
                 g.f.PopupText(ui.popups->oneBtnPopUp) == c.notice;
        },
        3.0));
    EXPECT_EQ(g.engine().prefs().GetInt("Coins"), coins) << "nothing is paid before the button";
    // A second press of the notice's button (a double tap) pays no more.
    ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
    g.h().TapScreen(ui.popups->oneBtnPopUp->btnOne->gameObject()
                        .GetComponent<engine::RectTransform>()
                        ->ScreenCenter());
    g.h().Step(2);
    EXPECT_EQ(g.engine().prefs().GetInt("STARTING_LEVEL", -1), 2);
    EXPECT_EQ(g.engine().prefs().GetInt("Coins"), coins + 100) << "level 2 pays 100, once";
    ASSERT_NE(g.f.controller(), nullptr);
    EXPECT_EQ(g.f.controller()->levelnumber, 3);
  }
}

TEST(NoVideo, TheEnergyAdCanBeTriedAgainAndStarsStillPay) {
  for (const Outage& o : kOutages) {
    SCOPED_TRACE(o.name);
    AdsGame g(With(o, LongLevel(1), 1));
    g.engine().prefs().SetInt("Stars", 7); // saved from an earlier run
    ASSERT_TRUE(EmptyTheBar(g));
    game::UiManager& ui = *g.f.ui();
    for (int attempt = 0; attempt < 2; ++attempt) {
      ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->twoBtnPopUp, 1)) << g.f.lastError();
      ASSERT_TRUE(TellsNoVideo(g)) << "attempt " << attempt;
      ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
      EXPECT_TRUE(g.f.IsOpen(ui.popups->twoBtnPopUp)) << "the choice stays";
      EXPECT_EQ(g.f.energy()->currentEnergyCells, 0) << "nothing without its ad";
    }
    ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->twoBtnPopUp, 0)) << g.f.lastError();
    EXPECT_EQ(g.f.energy()->currentEnergyCells, game::EnergyContainer::kCells);
    EXPECT_EQ(g.engine().prefs().GetInt("Stars"), 2);
  }
}

TEST(NoVideo, AFailedEnergyAdIsNotPaidByALaterCoinOfferAd) {
  AdsGame g({.levelIndex = 1, .content = LongLevel(1)});
  g.engine().prefs().SetInt("Stars", 5);
  ASSERT_TRUE(EmptyTheBar(g));
  game::UiManager& ui = *g.f.ui();
  ASSERT_TRUE(g.StepUntilRewardedReady());
  g.network->InjectDisplayFailures(1);
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->twoBtnPopUp, 1)) << g.f.lastError();
  ASSERT_TRUE(TellsNoVideo(g));
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->twoBtnPopUp, 0)) << g.f.lastError(); // pays 5 stars
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_EQ(g.f.energy()->currentEnergyCells, 8);

  // A coin offer of the store, with an ad that shows this time.
  ASSERT_TRUE(g.StepUntilRewardedReady());
  ASSERT_TRUE(g.h().Click(*ui.store)) << g.h().lastError();
  ASSERT_TRUE(g.h().Click(*g.gc().coinOffers->offers[0].watchAdBtn)) << g.h().lastError();
  ASSERT_TRUE(g.network->isShowing());
  ASSERT_TRUE(g.WatchAndClose());
  EXPECT_EQ(g.gc().coinOffers->offers[0].watchedAdCount, 1);
  EXPECT_EQ(g.f.energy()->currentEnergyCells, 8) << "the failed energy ad is not paid now";
}

TEST(NoVideo, APenaltyThatFoundNoAdStaysAndCanBeAccepted) {
  std::vector<game::TileContent> tiles{
      F::TileOf(game::TileType::START_TILE), F::Punishment(game::PunishmentType::ENERGY_GET_HALF),
      Empty(), F::TileOf(game::TileType::KEY), F::TileOf(game::TileType::EXITDOOR)};
  AdsGame g(With(kOutages[0], F::ContentWithLevel(F::MakeLevel(std::move(tiles)), 3), 3));
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  game::UiManager& ui = *g.f.ui();
  ASSERT_TRUE(g.f.StepUntilOpen(ui.popups->punishmentPopup, 3.0));
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->punishmentPopup, 1)) << g.f.lastError();
  ASSERT_TRUE(TellsNoVideo(g));
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
  ASSERT_TRUE(g.f.IsOpen(ui.popups->punishmentPopup));
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->punishmentPopup, 0)) << g.f.lastError();
  EXPECT_EQ(g.f.energy()->currentEnergyCells, 4) << "nine cells halved";
}

} // namespace

namespace {

TEST(NoVideo, TheNoticeAndATilesMessageAreBothRead) {
  std::vector<game::TileContent> tiles{
      F::TileOf(game::TileType::START_TILE), F::Clue("A clue under the notice"), Empty(),
      F::TileOf(game::TileType::KEY), F::TileOf(game::TileType::EXITDOOR)};
  AdsGame g(With(kOutages[0], F::ContentWithLevel(F::MakeLevel(std::move(tiles)), 1), 1));
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  game::UiManager& ui = *g.f.ui();
  g.f.ForceRoll(1);
  ASSERT_TRUE(g.f.TapDice()) << g.f.lastError();
  // While the die rolls and the piece walks, the player tries a coin offer of the store.
  ASSERT_TRUE(g.h().Click(*ui.store)) << g.h().lastError();
  ASSERT_TRUE(g.h().Click(*g.gc().coinOffers->offers[0].watchAdBtn)) << g.h().lastError();
  ASSERT_TRUE(TellsNoVideo(g));
  g.h().StepSeconds(6.0); // the walk has landed on the clue and its second has passed
  EXPECT_EQ(g.f.PopupText(ui.popups->oneBtnPopUp), kNoVideo) << "the notice is not replaced";
  ASSERT_TRUE(g.f.ClickPopupButton(ui.popups->oneBtnPopUp)) << g.f.lastError();
  g.h().Step();
  EXPECT_TRUE(g.f.IsOpen(ui.popups->oneBtnPopUp));
  EXPECT_EQ(g.f.PopupText(ui.popups->oneBtnPopUp), "A clue under the notice");
}

} // namespace

namespace {

// The notice has a picture of its own: the objective's target said "aim here".
TEST(NoVideo, TheNoticeWearsItsOwnPicture) {
  AdsGame g(With(kOutages[0], LongLevel(1), 1));
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  game::UiManager& ui = *g.f.ui();
  const auto* title = ui.popups->oneBtnPopUp->gameObject().GetComponent<game::GenericPopUp>();
  const engine::Sprite* objective = title->popUpTitleImage->sprite;
  ASSERT_NE(objective, nullptr);
  ASSERT_TRUE(g.h().Click(*ui.store)) << g.h().lastError();
  ASSERT_TRUE(g.h().Click(*g.gc().coinOffers->offers[0].watchAdBtn)) << g.h().lastError();
  ASSERT_TRUE(TellsNoVideo(g));
  const engine::Sprite* picture = title->popUpTitleImage->sprite;
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture, objective);
  EXPECT_EQ(picture->name, "title_no_video");
}

} // namespace

namespace {

// The display comes in before the level's objective (the last level's coins fly in first); a
// notice opened meanwhile, by a hint or an offer tried at once, is read before the objective.
TEST(NoVideo, ANoticeOfTheEarlyDisplayIsReadBeforeTheObjective) {
  game::GameContent content = F::ContentWithLevel(
      F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                    F::TileOf(game::TileType::EXITDOOR), Empty()}),
      0);
  content.levels.push_back(content.levels.front());
  AdsGame g(With(kOutages[0], std::move(content), 0));
  game::UiManager* ui = g.f.ui();
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError(); // the key: its pop-up on level 1
  ASSERT_TRUE(g.f.StepUntilOpen(ui->popups->oneBtnPopUp, 6.0));
  ASSERT_TRUE(g.f.ClickPopupButton(ui->popups->oneBtnPopUp)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilIdle() && g.f.RollAndWalk(1)) << g.f.lastError();
  ASSERT_TRUE(g.f.StepUntilOpen(ui->popups->tutorialWinScreen, 5.0));
  ASSERT_TRUE(g.f.ClickPopupButton(ui->popups->tutorialWinScreen)) << g.f.lastError();
  g.h().Step(2);
  ui = g.f.ui();
  ASSERT_EQ(g.f.controller()->levelnumber, 2);

  // As soon as the display shows: the hint pop-up, its advertisement, no video.
  engine::SceneObject* hintOpener = g.h().Find("HintPopupBtn");
  ASSERT_NE(hintOpener, nullptr);
  ASSERT_TRUE(g.h().StepUntil([&] { return hintOpener->activeInHierarchy(); }, 5.0));
  ASSERT_FALSE(g.f.IsOpen(ui->popups->oneBtnPopUp)) << "the objective is not open yet";
  ASSERT_TRUE(g.h().Click(*hintOpener->GetComponent<engine::Button>())) << g.h().lastError();
  ASSERT_TRUE(g.h().Click(*ui->hints->revealHintBtn)) << g.h().lastError();
  ASSERT_TRUE(TellsNoVideo(g));
  g.h().StepSeconds(3.0);
  EXPECT_EQ(g.f.PopupText(ui->popups->oneBtnPopUp), kNoVideo)
      << "the objective waits for the notice";
  ASSERT_TRUE(g.f.ClickPopupButton(ui->popups->oneBtnPopUp)) << g.f.lastError();
  ASSERT_TRUE(g.h().StepUntil([&] { return g.f.IsOpen(ui->popups->oneBtnPopUp); }, 1.0));
  EXPECT_EQ(g.f.PopupText(ui->popups->oneBtnPopUp), "Roll the dice for Player Movement");
}

} // namespace
