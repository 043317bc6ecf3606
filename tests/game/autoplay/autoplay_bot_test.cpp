#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/game/autoplay/bot_run.hpp"

namespace {

using autoplay_testing::BotRun;
using game::PunishmentType;
using game::TileType;
using testing_support::GamePlayFixture;

// The penalty lies one step from the start, so a forced roll of 1 reaches it on the first move,
// before the key or the door.
std::vector<game::TileContent> GameOverLevel() {
  return {GamePlayFixture::TileOf(TileType::START_TILE),
          GamePlayFixture::Punishment(PunishmentType::GAME_OVER),
          GamePlayFixture::TileOf(TileType::KEY),
          GamePlayFixture::Clue("far"),
          GamePlayFixture::Clue("farther"),
          GamePlayFixture::TileOf(TileType::EXITDOOR)};
}

TEST(AutoplayBot, SkipsTheGameOverByAnAdvertisement) {
  BotRun run(GameOverLevel(), game::BotPolicy{});
  run.f.ForceRoll(1);
  auto* ui = run.f.ui();
  ASSERT_TRUE(run.PlayUntil([&] { return run.Open(ui->popups->punishmentPopup); }, 30.0));
  EXPECT_EQ(run.f.PopupText(ui->popups->punishmentPopup), "The game is over");
  ASSERT_TRUE(run.PlayUntil([&] { return !run.Open(ui->popups->punishmentPopup); }, 30.0));

  EXPECT_TRUE(run.Pressed("BtnTwo", "punishmentPopup"));
  EXPECT_FALSE(run.Pressed("BtnOne", "punishmentPopup"));
  EXPECT_TRUE(run.Saw("ad", "rewarded shown"));
  EXPECT_TRUE(run.Pressed("AdClose", "ad"));
  EXPECT_EQ(run.f.engine().scenes.activeSceneName(), "GamePlay");
  EXPECT_EQ(run.f.currentTileIndex(), 1); // the skipped penalty moved nothing
}

TEST(AutoplayBot, AcceptsTheGameOverWhenItsPolicySaysSo) {
  game::BotPolicy policy;
  policy.skipGameOverByAd = false;
  BotRun run(GameOverLevel(), policy);
  run.f.ForceRoll(1);
  // Accepting the penalty leads back to the main menu, so the scene name marks the end of the run.
  ASSERT_TRUE(
      run.PlayUntil([&] { return run.f.engine().scenes.activeSceneName() == "MainMenu"; }, 40.0));
  EXPECT_TRUE(run.Pressed("BtnOne", "punishmentPopup"));
  // The bare word matches an advertisement of whatever format, which makes this stricter than
  // looking for a rewarded one.
  EXPECT_FALSE(run.Saw("ad", "shown"));
}

std::vector<game::TileContent> LongLevel() {
  return {GamePlayFixture::TileOf(TileType::START_TILE),
          GamePlayFixture::Clue("one"),
          GamePlayFixture::Clue("two"),
          GamePlayFixture::TileOf(TileType::KEY),
          GamePlayFixture::Clue("three"),
          GamePlayFixture::TileOf(TileType::EXITDOOR)};
}

// Plays until the energy-finished pop-up has come and gone, with `stars` stored and the bar
// down to its last cell.
void RunOutOfEnergy(BotRun& run) {
  run.f.ForceRoll(1);
  ASSERT_TRUE(run.PlayUntil([&] { return run.f.controller()->isGameStarted; }, 10.0));
  game::EnergyContainer* energy = run.f.energy();
  while (energy->currentEnergyCells > 1)
    energy->OnEnergyConsume();
  auto* popup = run.f.ui()->popups->twoBtnPopUp;
  ASSERT_TRUE(run.PlayUntil([&] { return run.Open(popup); }, 30.0));
  ASSERT_TRUE(run.PlayUntil([&] { return !run.Open(popup); }, 30.0));
  EXPECT_EQ(energy->currentEnergyCells, game::EnergyContainer::kCells);
}

TEST(AutoplayBot, PaysStarsForEnergyWhenTheLabelShowsEnough) {
  BotRun run(LongLevel(), game::BotPolicy{});
  // The refill costs 5 stars, so 7 stored leave the 2 expected below.
  run.f.engine().prefs().SetInt("Stars", 7);
  RunOutOfEnergy(run);
  EXPECT_TRUE(run.Pressed("BtnOne", "twoBtnPopUp"));
  EXPECT_FALSE(run.Saw("ad", "shown"));
  EXPECT_EQ(run.f.engine().prefs().GetInt("Stars"), 2);
}

TEST(AutoplayBot, AsksForTheAdvertisementWhenTheStarsAreShort) {
  BotRun run(LongLevel(), game::BotPolicy{});
  // Four is one star short of the price, and the count must stay at 4 because the advertisement
  // pays instead.
  run.f.engine().prefs().SetInt("Stars", 4);
  RunOutOfEnergy(run);
  EXPECT_TRUE(run.Pressed("BtnTwo", "twoBtnPopUp"));
  EXPECT_FALSE(run.Pressed("BtnOne", "twoBtnPopUp"));
  EXPECT_TRUE(run.Saw("ad", "rewarded shown"));
  EXPECT_EQ(run.f.engine().prefs().GetInt("Stars"), 4);
}

// No advertisement fills and the stars are short of the price: the bot buys the stars missing
// in the store when its coins allow and pays; else it leaves the level (to play it again).
TEST(AutoplayBot, AtAnEmptyBarWithNoAdBuysTheStarsMissingOrLeaves) {
  struct Case {
    int coins;
    bool buys;
  };
  for (const Case c : {Case{100, true}, Case{60, false}}) {
    SCOPED_TRACE(c.coins);
    // Ten one-step rolls over empty tiles empty the bar short of the key.
    std::vector<game::TileContent> ring{GamePlayFixture::TileOf(TileType::START_TILE)};
    for (int i = 0; i < 12; ++i)
      ring.push_back(GamePlayFixture::TileOf(TileType::None));
    ring.push_back(GamePlayFixture::TileOf(TileType::KEY));
    ring.push_back(GamePlayFixture::TileOf(TileType::EXITDOOR));
    BotRun run(ring, game::BotPolicy{}, 0.0);
    run.f.engine().prefs().SetInt("Stars", 3);
    run.f.engine().prefs().SetInt("Coins", c.coins);
    run.f.ForceRoll(1);
    game::EnergyContainer* energy = run.f.energy();
    auto* popup = run.f.ui()->popups->twoBtnPopUp;
    ASSERT_TRUE(run.PlayUntil([&] { return run.Open(popup); }, 200.0));
    ASSERT_EQ(run.f.currentTileIndex(), 10);
    ASSERT_TRUE(run.PlayUntil(
        // The scene first: once the level is left its pop-up is gone with it.
        [&] { return run.f.engine().scenes.activeSceneName() != "GamePlay" || !run.Open(popup); },
        60.0));
    EXPECT_TRUE(run.Pressed("BtnTwo", "twoBtnPopUp")) << "it tried the advertisement first";
    if (c.buys) {
      EXPECT_TRUE(run.Pressed("BuyStarsBtn", "oneBtnPopUp"));
      EXPECT_TRUE(run.Pressed("Buy3Stars", "StorePanel"));
      EXPECT_TRUE(run.Pressed("CloseStore", "StorePanel"));
      EXPECT_TRUE(run.Pressed("BtnOne", "twoBtnPopUp"));
      EXPECT_EQ(energy->currentEnergyCells, game::EnergyContainer::kCells);
      EXPECT_EQ(run.f.engine().prefs().GetInt("Stars"), 1);
      EXPECT_EQ(run.f.engine().prefs().GetInt("Coins"), 0);
    } else {
      EXPECT_FALSE(run.Pressed("BuyStarsBtn", "oneBtnPopUp"));
      EXPECT_TRUE(run.Pressed("LeaveLevelBtn", "oneBtnPopUp"));
      EXPECT_TRUE(run.Pressed("BtnOne", "warningPopUp")) << "the confirmation's Leave";
      run.f.harness().Step(2);
      EXPECT_EQ(run.f.engine().scenes.activeSceneName(), "splash");
      EXPECT_EQ(run.f.engine().prefs().GetInt("Coins"), c.coins);
    }
  }
}

// A Pay refused before the bot's turn (a player's impatient press with too few stars) does not
// stay refused once stars are bought: the bot buys what is missing and pays.
TEST(AutoplayBot, PaysWithTheStarsItBoughtAfterAPayWasRefused) {
  std::vector<game::TileContent> ring{GamePlayFixture::TileOf(TileType::START_TILE)};
  for (int i = 0; i < 12; ++i)
    ring.push_back(GamePlayFixture::TileOf(TileType::None));
  ring.push_back(GamePlayFixture::TileOf(TileType::KEY));
  ring.push_back(GamePlayFixture::TileOf(TileType::EXITDOOR));
  BotRun run(ring, game::BotPolicy{}, 0.0);
  run.f.engine().prefs().SetInt("Stars", 3);
  run.f.engine().prefs().SetInt("Coins", 100);
  run.f.ForceRoll(1);
  game::EnergyContainer* energy = run.f.energy();
  auto* popup = run.f.ui()->popups->twoBtnPopUp;
  ASSERT_TRUE(run.PlayUntil([&] { return run.Open(popup); }, 200.0));
  run.f.harness().StepSeconds(1.0); // the pop-up settles, as a player sees it
  ASSERT_TRUE(run.f.harness().Click(*popup->btnOne)) << run.f.harness().lastError();
  ASSERT_TRUE(run.PlayUntil(
      [&] { return run.f.engine().scenes.activeSceneName() != "GamePlay" || !run.Open(popup); },
      60.0));
  EXPECT_TRUE(run.Pressed("Buy3Stars", "StorePanel"));
  EXPECT_TRUE(run.Pressed("BtnOne", "twoBtnPopUp")) << "it paid with the stars it bought";
  EXPECT_EQ(energy->currentEnergyCells, game::EnergyContainer::kCells);
  EXPECT_EQ(run.f.engine().prefs().GetInt("Stars"), 1);
}

// A penalty's advertisement that did not come is not asked for again and again: the bot takes
// the penalty.
TEST(AutoplayBot, AcceptsTheGameOverOnceNoAdCame) {
  BotRun run(GameOverLevel(), game::BotPolicy{}, 0.0);
  run.f.ForceRoll(1);
  ASSERT_TRUE(
      run.PlayUntil([&] { return run.f.engine().scenes.activeSceneName() == "MainMenu"; }, 60.0));
  EXPECT_TRUE(run.Pressed("BtnTwo", "punishmentPopup")) << "it tried the advertisement";
  EXPECT_TRUE(run.Pressed("BtnOne", "punishmentPopup"));
}

TEST(AutoplayBot, RollsAgainInTheReRollWindowWhenItsPolicySaysSo) {
  // Chances of 0 and 1 make the outcome certain, whatever the bot's random numbers are.
  for (const double chance : {0.0, 1.0}) {
    game::BotPolicy policy;
    policy.reRollChance = chance;
    BotRun run(LongLevel(), policy);
    run.f.ForceRoll(1);
    ASSERT_TRUE(run.PlayUntil([&] { return run.Saw("land", "tile 1"); }, 30.0)) << chance;
    int rolls = 0;
    // The run stopped at the first landing, so the count holds only rolls made before it: one, or
    // two when the re-roll was taken.
    for (const auto& e : run.events)
      rolls += e.kind == "roll";
    EXPECT_EQ(rolls, chance > 0.0 ? 2 : 1) << chance;
    EXPECT_EQ(run.Pressed("DiceReRollCheck", "re-roll window"), chance > 0.0) << chance;
  }
}

TEST(AutoplayBot, NeverTapsTheDieUnderAPopUp) {
  BotRun run(LongLevel(), game::BotPolicy{});
  run.f.ForceRoll(1);
  auto* popup = run.f.ui()->popups->oneBtnPopUp;
  // The objective pop-up opens first; the bot's first press is its button, not the die.
  ASSERT_TRUE(run.PlayUntil(
      [&] { return !run.events.empty() && run.Pressed("BtnOne", "oneBtnPopUp"); }, 10.0));
  for (const auto& e : run.events)
    EXPECT_NE(e.text, "die on board") << "tapped the die at " << e.time;
  // Later on, a clue pop-up is open whenever the die is left alone.
  ASSERT_TRUE(run.PlayUntil([&] { return run.Open(popup); }, 20.0));
  const size_t before = run.events.size();
  run.f.harness().Step();
  run.bot->Tick();
  for (size_t i = before; i < run.events.size(); ++i)
    EXPECT_NE(run.events[i].text, "die on board");
}

} // namespace
