/*
 * Checks the play transcript in two ways. Two tests format a hand-built event and pin down its
 * readable line and its JSON. The others put a bot on a small ring of tiles and compare what
 * gathers in run.events, two of them forcing the die first so that the landing tile is known.
 * Events are filtered by kind before comparing, so unrelated ones cannot upset the expected order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/autoplay/transcript.hpp"
#include "game/board/player.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/autoplay/bot_run.hpp"
#include "tests/support/printable_check.hpp"

namespace {

using autoplay_testing::BotRun;
using game::TileType;
using testing_support::GamePlayFixture;

TEST(Transcript, ReadableLinesAndJsonCarryTheSameEvent) {
  game::TranscriptEvent e;
  e.time = 12.5;
  e.kind = "land";
  e.text = "3 steps to tile 7: CLUE";
  // The fields have no fixed order of their own: the JSON must keep the order given here, after t,
  // kind and before the closing brace, while the readable line leaves them out.
  e.fields = {{"level", std::int64_t{2}},
              {"steps", std::int64_t{3}},
              {"tileKind", "CLUE"},
              {"ratio", 0.25}};
  EXPECT_EQ(game::FormatReadable(e), "    12.50  land     3 steps to tile 7: CLUE");
  EXPECT_EQ(game::FormatJson(e),
            R"({"t":12.5,"kind":"land","level":2,"steps":3,"tileKind":"CLUE","ratio":0.25})");
}

// A clue of the content is printed as it came: once raw, ESC, BEL and C1 controls included.
TEST(Transcript, NeitherFormPrintsAControlCharacterOfTheContent) {
  game::TranscriptEvent e;
  e.time = 1.0;
  e.kind = "popup";
  e.text = "oneBtnPopUp \"" + testing_support::kControlCharacters + "\"";
  e.fields = {{"text", testing_support::kControlCharacters}};
  const std::string readable = game::FormatReadable(e);
  EXPECT_TRUE(testing_support::IsPrintable(readable));
  // The raw literal expects the escapes spelled out. U+009B is valid UTF-8 as the bytes C2 9B, yet
  // it is a control, so the readable form must show it as \xc2\x9b.
  EXPECT_NE(readable.find(R"(oneBtnPopUp "\u001b]0;owned\u0007\u001b[2J\xc2\x9b31m)"),
            std::string::npos)
      << readable;
  const std::string json = game::FormatJson(e);
  EXPECT_TRUE(testing_support::IsPrintable(json));
  // Parsing throws on malformed JSON, which fails the test too. The search starting at position 0
  // can match only there, so it is a prefix check.
  const auto parsed = nlohmann::json::parse(json);
  // The JSON reads back as the text, each byte that was not UTF-8 as U+FFFD.
  EXPECT_EQ(parsed["text"].get<std::string>().rfind("\x1b]0;owned\x07\x1b[2J\xc2\x9b", 0), 0u);
}

std::vector<game::TileContent> ClueLevel() {
  return {GamePlayFixture::TileOf(TileType::START_TILE), GamePlayFixture::Clue("Look \"here\""),
          GamePlayFixture::TileOf(TileType::KEY), GamePlayFixture::Clue("two"),
          GamePlayFixture::TileOf(TileType::EXITDOOR)};
}

TEST(Transcript, ARollItsLandingAndTheTilesPopUpInThatOrder) {
  BotRun run(ClueLevel(), game::BotPolicy{});
  run.f.ForceRoll(1);
  ASSERT_TRUE(run.PlayUntil([&] { return run.Saw("popup", "here"); }, 20.0));
  std::vector<std::string> lines;
  // Presses are dropped because the bot makes them to get through the pop-ups, and the order under
  // test is that of the game's own events.
  for (const auto& e : run.events) {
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
  // One step and one observation set the baseline, so that the 50 coins written next count as a
  // change of +50.
  run.f.harness().Step();
  run.transcript->Observe();
  run.f.engine().prefs().SetInt("Coins", 50);
  run.transcript->Observe();
  // Stars are written before coins, yet the expected list has coins first: within one observation
  // the order is fixed by the transcript, not by the writes. Coins go from 50 to 20, hence -30.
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
  EXPECT_EQ(lands, (std::vector<std::string>{"4 steps to tile 0: START_TILE",
                                             "4 steps to tile 0: START_TILE (already used)"}));
}

} // namespace
