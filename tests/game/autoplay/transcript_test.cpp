/*
 * Checks the event log: its two text forms, and the events that come from playing a level,
 * changing the wallet and landing twice on a tile. The first test fills in an event by hand; the
 * others take theirs from a BotRun and pick out the kinds they are about. Their expected strings
 * are exact, so a change of wording in the transcript has to be made here too.
 */
#include <gtest/gtest.h>

#include "game/autoplay/transcript.hpp"
#include "game/board/player.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/autoplay/bot_run.hpp"

namespace {

using autoplay_testing::BotRun;
using game::TileType;
using testing_support::GamePlayFixture;

TEST(Transcript, ReadableLinesAndJsonCarryTheSameEvent) {
  game::TranscriptEvent e;
  e.time = 12.5;
  e.kind = "land";
  e.text = "3 steps to tile 7: CLUE";
  e.fields = {{"level", std::int64_t{2}},
              {"steps", std::int64_t{3}},
              {"tileKind", "CLUE"},
              {"ratio", 0.25}};
  // The readable line prints the text and leaves out the fields; the JSON line does the opposite.
  EXPECT_EQ(game::FormatReadable(e), "    12.50  land     3 steps to tile 7: CLUE");
  EXPECT_EQ(game::FormatJson(e),
            R"({"t":12.5,"kind":"land","level":2,"steps":3,"tileKind":"CLUE","ratio":0.25})");
}

// The first clue has quotes inside it, and they appear unescaped in the readable event text
// expected below.
std::vector<game::TileContent> ClueLevel() {
  return {GamePlayFixture::TileOf(TileType::START_TILE), GamePlayFixture::Clue("Look \"here\""),
          GamePlayFixture::TileOf(TileType::KEY), GamePlayFixture::Clue("two"),
          GamePlayFixture::TileOf(TileType::EXITDOOR)};
}

TEST(Transcript, ARollItsLandingAndTheTilesPopUpInThatOrder) {
  BotRun run(ClueLevel(), game::BotPolicy{});
  run.f.ForceRoll(1);
  // Waits for a word of the clue, because the opening pop-up comes first and would end the run too
  // early.
  ASSERT_TRUE(run.PlayUntil([&] { return run.Saw("popup", "here"); }, 20.0));
  std::vector<std::string> lines;
  for (const auto& e : run.events) {
    // The bot's presses fall between the game's events and are left out, so that only the game's
    // own order is compared.
    if (e.kind != "press")
      lines.push_back(e.kind + " " + e.text);
  }
  const std::vector<std::string> expected = {
      "scene GamePlay level 4",
      "popup oneBtnPopUp \"Roll the dice for Player Movement\"",
      "roll level 4, roll 1",
      "land 1 step to tile 1: CLUE",
      "popup oneBtnPopUp \"Look \"here\"\"",
  };
  EXPECT_EQ(lines, expected);
}

TEST(Transcript, WalletChangesAreRewardsAndPayments) {
  BotRun run(ClueLevel(), game::BotPolicy{});
  // One frame and one Observe come before the changes, so that the amounts below are measured from
  // a settled wallet. The bot never gets a Tick here.
  run.f.harness().Step();
  run.transcript->Observe();
  run.f.engine().prefs().SetInt("Coins", 50);
  run.transcript->Observe();
  // Both changes fall into one Observe. Stars are set first, yet the coins are reported first, so
  // the order is the transcript's and not that of the writes.
  run.f.engine().prefs().SetInt("Stars", 3);
  run.f.engine().prefs().SetInt("Coins", 20);
  run.transcript->Observe();
  std::vector<std::string> lines;
  for (const auto& e : run.events) {
    if (e.kind == "reward" || e.kind == "pay")
      lines.push_back(e.kind + " " + e.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"reward coins +50, now 50", "pay coins -30, now 20",
                                             "reward stars +3, now 3"}));
}

TEST(Transcript, ALandingOnAUsedTileSaysSo) {
  BotRun run({GamePlayFixture::TileOf(TileType::START_TILE), GamePlayFixture::Clue("a"),
              GamePlayFixture::TileOf(TileType::KEY), GamePlayFixture::TileOf(TileType::EXITDOOR)},
             game::BotPolicy{});
  run.f.ForceRoll(4); // round the ring of four: back to the start tile each time
  ASSERT_TRUE(run.PlayUntil(
      [&] {
        // Counted afresh on every frame, since the condition runs again after each one.
        int lands = 0;
        for (const auto& e : run.events)
          lands += e.kind == "land";
        return lands == 2;
      },
      40.0));
  std::vector<std::string> lands;
  for (const auto& e : run.events) {
    if (e.kind == "land")
      lands.push_back(e.text);
  }
  // Standing on the start tile at the beginning does not make it used; the first landing does, and
  // the second one reports it.
  EXPECT_EQ(lands, (std::vector<std::string>{"4 steps to tile 0: START_TILE",
                                             "4 steps to tile 0: START_TILE (already used)"}));
}

} // namespace
