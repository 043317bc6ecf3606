// Designs side by side: what reads as a real change and what as noise, levels only one design
// has, and the table, JSON and page drawn from the same comparison.
#include "game/autoplay/simulation_compare.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "tests/support/gameplay_fixture.hpp"

namespace {

using game::ComparedRun;
using game::SimulationSummary;
using testing_support::GamePlayFixture;

// `games` games whose level 1 is won within ten cells by the first `wins` of them, game i
// taking rolls(i) rolls and earning coins(i) coins there.
SimulationSummary Played(
    int games, int wins, const std::function<int(int)>& rolls,
    const std::function<int(int)>& coins = [](int) { return 50; }) {
  // Levels after the first get no records here, so only level 1 and the whole game have figures to
  // compare.
  SimulationSummary s = game::StartSummary(GamePlayFixture::AssetContent(), {}, "levels.json");
  for (int i = 0; i < games; ++i) {
    game::GameRecord g;
    g.seed = static_cast<std::uint64_t>(i) + 1;
    g.completed = true;
    // The remainders give the times a small fixed spread, 600 to 609 seconds a game and 30 to 33
    // on the level, the same in every summary built with as many games.
    g.gameSeconds = 600.0 + i % 10;
    game::LevelRecord level;
    level.level = 1;
    level.attempts = 1;
    level.won = true;
    level.wonWithinFirstCells = i < wins;
    level.rolls = rolls(i);
    level.coinsEarned = coins(i);
    level.seconds = 30.0 + i % 4;
    g.levels.push_back(level);
    game::AddGame(s, g);
  }
  return s;
}

// Returns a reference into the sections, which must outlive it. A missing key fails the test
// without stopping it, and the first measure is handed back merely so that there is something to
// refer to.
const game::ComparedMeasure& MeasureOf(const std::vector<game::ComparedSection>& sections,
                                       int level, std::string_view key) {
  for (const game::ComparedSection& s : sections) {
    for (const game::ComparedMeasure& m : s.measures) {
      if (s.level == level && m.key == key)
        return m;
    }
  }
  ADD_FAILURE() << "no " << key << " on level " << level;
  return sections.front().measures.front();
}

TEST(CompareRuns, TellsAChangeFromTheNoise) {
  // Rolls cycle through seven values, 4 to 10 with shift 0 and 6 to 12 with shift 2, so the mean
  // moves by the shift while the spread stays.
  const auto spread = [](int shift) { return [shift](int i) { return 4 + i % 7 + shift; }; };
  struct Case {
    const char* what;
    int winsA, winsB;
    std::function<int(int)> rollsA, rollsB;
    const char* winVerdict;
    const char* rollVerdict;
  };
  // With 200 games a side, 100 against 140 wins is 50 % against 70 %, well past an interval of
  // roughly 10 points either way; 108 wins, 4 points more, fall inside it. An extra roll in every
  // fifth game moves the mean by 0.2, within about 0.4 either way. Games that are all alike have
  // no spread, so one roll more is real and none is same, not noise. A win rate keeps its width
  // even at equal counts, hence noise.
  const Case cases[] = {
      {"the same games", 100, 100, spread(0), spread(0), "noise", "noise"},
      {"twenty points more wins, two more rolls", 100, 140, spread(0), spread(2), "real", "real"},
      {"four points more wins, a fraction of a roll", 100, 108, spread(0),
       [](int i) { return 4 + i % 7 + (i % 5 == 0 ? 1 : 0); }, "noise", "noise"},
      {"every game alike, one more roll each", 100, 100, [](int) { return 4; },
       [](int) { return 5; }, "noise", "real"},
      {"every game alike and unchanged", 100, 100, [](int) { return 4; }, [](int) { return 4; },
       "noise", "same"},
  };
  for (const Case& c : cases) {
    const std::vector<ComparedRun> runs = {{"A", "a.json", Played(200, c.winsA, c.rollsA)},
                                           {"B", "b.json", Played(200, c.winsB, c.rollsB)}};
    const auto sections = game::CompareRuns(runs);
    const game::ComparedMeasure& won = MeasureOf(sections, 1, "won_within_ten_cells");
    const game::ComparedMeasure& rolls = MeasureOf(sections, 1, "rolls");
    EXPECT_STREQ(game::Verdict(won, 1), c.winVerdict) << c.what;
    EXPECT_STREQ(game::Verdict(rolls, 1), c.rollVerdict) << c.what;
    EXPECT_STREQ(game::Verdict(won, 0), "") << "the baseline has no difference of its own";
    // Differences are the later run minus the baseline, as fractions: 140 and 100 wins of 200 give
    // 0.2.
    EXPECT_NEAR(won.Difference(1), (c.winsB - c.winsA) / 200.0, 1e-12) << c.what;
    // The interval is around the difference.
    ASSERT_TRUE(rolls.differences[1].has_value());
    EXPECT_LE(rolls.differences[1]->low, rolls.Difference(1)) << c.what;
    EXPECT_GE(rolls.differences[1]->high, rolls.Difference(1)) << c.what;
  }
}

TEST(CompareRuns, ALevelOnlyOneDesignHasIsShownAndNotCompared) {
  SimulationSummary longer = Played(20, 10, [](int i) { return 4 + i % 3; });
  // The last shipped level is copied for its shape and renumbered one past the end, so run B has a
  // level that run A lacks.
  game::LevelSummary seventh = longer.levels.back();
  seventh.level = static_cast<int>(longer.levels.size()) + 1;
  seventh.name = "Seventh";
  seventh.games = 20;
  longer.levels.push_back(seventh);
  const std::vector<ComparedRun> runs = {
      {"A", "a.json", Played(20, 10, [](int i) { return 4 + i % 3; })}, {"B", "b.json", longer}};
  const auto sections = game::CompareRuns(runs);
  // Seven levels in the longer run and the section for the whole game, level 0, which comes first:
  // eight sections.
  ASSERT_EQ(sections.size(), longer.levels.size() + 1) << "the whole game and every level";
  EXPECT_EQ(sections.front().level, 0);
  const game::ComparedSection& last = sections.back();
  EXPECT_EQ(last.level, seventh.level);
  EXPECT_EQ(last.name, "Seventh");
  for (const game::ComparedMeasure& m : last.measures) {
    EXPECT_FALSE(m.samples[0].has_value()) << m.key;
    EXPECT_TRUE(m.samples[1].has_value()) << m.key;
    EXPECT_FALSE(m.differences[1].has_value()) << m.key;
    EXPECT_STREQ(game::Verdict(m, 1), "") << m.key;
  }
  const std::string table = game::ComparisonTable(runs);
  EXPECT_NE(table.find("level 7 \xC2\xB7 Seventh (A none, B 20 games)"), std::string::npos)
      << table;
}

// The table, the JSON and the page say the same about the same runs.
TEST(Comparison, TableJsonAndPageAgree) {
  // B wins 140 games to A's 100 and earns 60 to 62 coins where A earns 50; rolls and times are the
  // same in both. So just two measures may come out real.
  const std::vector<ComparedRun> runs = {
      {"A", "shipped.json", Played(200, 100, [](int i) { return 4 + i % 7; })},
      {"B", "dearer.json",
       Played(
           200, 140, [](int i) { return 4 + i % 7; }, [](int i) { return 60 + i % 3; })}};
  const auto json = nlohmann::json::parse(game::ComparisonJson(runs));
  EXPECT_EQ(json["format"], "tavlon-comparison");
  ASSERT_EQ(json["runs"].size(), 2u);
  EXPECT_EQ(json["runs"][1]["source"], "dearer.json");
  std::vector<std::string> real;
  for (const auto& section : json["sections"]) {
    for (const auto& m : section["measures"]) {
      EXPECT_TRUE(m["differences"][0].is_null()) << "the baseline";
      ASSERT_EQ(m["values"].size(), 2u);
      const auto& d = m["differences"][1];
      // Null stands for no comparison, so there is neither a number nor a verdict to read.
      if (d.is_null())
        continue;
      EXPECT_NEAR(d["difference"].get<double>(),
                  m["values"][1].get<double>() - m["values"][0].get<double>(), 1e-9);
      if (d["verdict"] == "real")
        real.push_back(std::to_string(section["level"].get<int>()) + " " +
                       m["key"].get<std::string>());
    }
  }
  EXPECT_EQ(real, (std::vector<std::string>{"1 won_within_ten_cells", "1 coins_earned"}));

  const std::string table = game::ComparisonTable(runs);
  EXPECT_NE(table.find("+20.0 pts"), std::string::npos) << table;
  EXPECT_NE(table.find("all played seeds 1-200"), std::string::npos) << table;
  const std::string page = game::ComparisonReportHtml(runs);
  EXPECT_NE(page.find("<ul id=\"real-changes\">"), std::string::npos);
  // Searching on from one past each hit counts the list items; there must be one for every real
  // verdict in the JSON.
  std::size_t items = 0;
  for (std::size_t at = page.find("<li class=\"real\">"); at != std::string::npos;
       at = page.find("<li class=\"real\">", at + 1))
    ++items;
  EXPECT_EQ(items, real.size());
  EXPECT_NE(page.find("Newcombe"), std::string::npos);
  EXPECT_NE(page.find("Welch"), std::string::npos);

  // The same summary under another name: nothing may read as real, and the page must carry its
  // element for that case.
  const std::vector<ComparedRun> same = {runs[0], {"B", "copy.json", runs[0].summary}};
  EXPECT_NE(game::ComparisonReportHtml(same).find("id=\"no-real-change\""), std::string::npos);
  EXPECT_EQ(game::ComparisonJson(same).find("\"real\""), std::string::npos);
}

// Label, file name and level name all reach the page from outside. The searches for raw tags cover
// the whole page, so the page's own markup must not use a bare script tag or an image either, or
// this test fails.
TEST(Comparison, ThePageShowsOutsideTextAsText) {
  std::vector<ComparedRun> runs = {
      {"<b>A", "<img src=x>.json", Played(5, 2, [](int) { return 4; })},
      {"B", "b\"&.json", Played(5, 3, [](int) { return 5; })}};
  runs[1].summary.levels[0].name = "<script>alert(1)</script>";
  const std::string page = game::ComparisonReportHtml(runs);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<b>A"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
  EXPECT_NE(page.find("b&quot;&amp;.json"), std::string::npos);
}

} // namespace
