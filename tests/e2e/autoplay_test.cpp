// The whole game, unattended: the bot plays from the first launch to the main menu after the
// last level, on a preference file, in simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/preference_keys.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_settings.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/test_assets.hpp"

namespace {

struct Launch {
  game::AutoplayResult result;
  std::string endingHeadline; // what the menu's ending screen says, or empty without one
  std::string endingCoins;
  std::vector<game::TranscriptEvent> events;
  std::vector<std::string> lines;

  // The wallet as the transcript saw it change: gains minus payments.
  std::int64_t Net(std::string_view currency) const {
    std::int64_t net = 0;
    for (const auto& e : events) {
      if (e.kind != "reward" && e.kind != "pay")
        continue;
      bool match = false;
      std::int64_t change = 0;
      for (const auto& f : e.fields) {
        if (f.name == "currency")
          match = std::get<std::string>(f.value) == currency;
        if (f.name == "change")
          change = std::get<std::int64_t>(f.value);
      }
      if (match)
        net += change;
    }
    return net;
  }
  int Count(std::string_view kind) const {
    int n = 0;
    for (const auto& e : events)
      n += e.kind == kind;
    return n;
  }
};

const game::GameContent& Content() {
  static const game::GameContent content = [] {
    auto loaded = game::LoadContent(testing_support::kAssetsDir);
    if (!loaded)
      throw std::runtime_error(loaded.error().Message());
    return std::move(loaded).value();
  }();
  return content;
}

// What the advertisements and the network do in a launch.
enum class Ads { Fill, NoFill, FailingDisplays, Offline };

// One launch of the game on the preference file at `prefs`.
Launch Play(const std::filesystem::path& prefs, std::uint64_t seed,
            std::optional<double> pauseAt = std::nullopt, Ads ads = Ads::Fill,
            const game::GameContent& content = Content()) {
  testing_support::HarnessOptions options;
  options.seed = seed;
  testing_support::GameHarness h(std::move(options));
  h.engine().SetPreferenceStore(std::make_unique<engine::FilePreferenceStore>(
      prefs, h.log(), engine::PreferenceFileSettings{game::kPreferenceFormat, {}, {}}));
  services::ServiceSettings services;
  services.eventsInMemoryOnly = true;
  services.adNetwork = game::FastAdNetwork(services.adNetwork);
  services.adNetwork.fillRate = ads == Ads::NoFill ? 0.0 : 1.0;
  services.adNetwork.failDisplays = ads == Ads::FailingDisplays;
  if (ads == Ads::Offline)
    h.engine().network.Force(false); // as TAVLON_NETWORK=off does
  game::PrepareUnattendedGame(h.engine(), services, content, game::FrontEndSettings{});

  game::AutoplayOptions autoplay;
  autoplay.seed = seed;
  autoplay.frameTime = h.frameTime();
  autoplay.pauseAtSeconds = pauseAt;
  Launch run;
  run.result = game::RunAutoplay(h.engine(), autoplay, [&run](const game::TranscriptEvent& e) {
    run.events.push_back(e);
    run.lines.push_back(game::FormatReadable(e));
  });
  EXPECT_EQ(h.engine().scenes.activeSceneName(),
            pauseAt ? game::kGamePlayScene : game::kMainMenuScene);
  auto text = [&h](const char* name) {
    const engine::SceneObject* o = h.Find(name);
    return o && o->activeInHierarchy() ? o->GetComponent<engine::Text>()->text() : std::string();
  };
  run.endingHeadline = text("EndingHeadline");
  run.endingCoins = text("EndingCoins");
  return run;
}

TEST(Autoplay, PlaysEveryLevelAndASecondLaunchSkipsTheConsent) {
  engine::TempFolder folder;
  const auto prefs = folder.path() / "preferences.json";
  const int levels = static_cast<int>(Content().levels.size());
  ASSERT_EQ(levels, 6);

  const Launch first = Play(prefs, 1);
  ASSERT_TRUE(first.result.completed) << first.result.failure;
  EXPECT_TRUE(first.result.consentAsked);
  EXPECT_EQ(first.result.levelsWon, levels);
  EXPECT_EQ(first.Count("win"), levels);
  // Each level won and gone on from pays 50 coins times its number; the bot buys nothing.
  EXPECT_EQ(first.result.coins, 50 + 100 + 150 + 200 + 250 + 300);
  EXPECT_EQ(first.result.coins, first.Net("coins"));
  EXPECT_EQ(first.result.stars, first.Net("stars"));
  EXPECT_GE(first.result.stars, 0);
  EXPECT_EQ(first.result.level, levels - 1); // the menu follows the last level: index kept
  // ...and opens on the ending with the totals.
  EXPECT_EQ(first.endingHeadline, "You cleared all 6 levels!");
  EXPECT_EQ(first.endingCoins, "Coins: " + std::to_string(first.result.coins));
  EXPECT_EQ(game::WalletLine(first.result), "coins=" + std::to_string(first.result.coins) +
                                                " stars=" + std::to_string(first.result.stars) +
                                                " level=5");

  // The stored wallet and level carry over: the next launch goes straight to the menu and
  // plays the stored (last) level.
  const Launch second = Play(prefs, 2);
  ASSERT_TRUE(second.result.completed) << second.result.failure;
  EXPECT_FALSE(second.result.consentAsked);
  EXPECT_EQ(second.Count("consent"), 1); // "already given, not asked again"
  EXPECT_EQ(second.result.levelsWon, 1);
  EXPECT_EQ(second.result.coins, first.result.coins + 300);
  EXPECT_EQ(second.result.stars, first.result.stars + second.Net("stars"));
  EXPECT_EQ(second.result.level, levels - 1);
}

// No ad to watch (none fills, none displays, no network): the bot still wins every level,
// as a player can: it buys the stars an empty bar costs with coins, or leaves and plays the
// level again, and goes on from every win screen without the interstitial. Seed 7 runs out of
// energy on level 5 with 3 stars and 500 coins, and later with too few coins.
TEST(Autoplay, EveryLevelIsWonWithNoAdToWatch) {
  struct Case {
    const char* name;
    Ads ads;
    const char* notice;
  };
  for (const Case c :
       {Case{"no fill", Ads::NoFill, "No video available right now"},
        Case{"failing displays", Ads::FailingDisplays, "No video available right now"},
        Case{"offline", Ads::Offline, "OOPS! INTERNET CONNECTION IS REQUIRED"}}) {
    SCOPED_TRACE(c.name);
    engine::TempFolder folder;
    const Launch run = Play(folder.path() / "preferences.json", 7, std::nullopt, c.ads);
    ASSERT_TRUE(run.result.completed) << run.result.failure;
    EXPECT_EQ(run.result.levelsWon, 6);
    EXPECT_EQ(run.Count("ad"), 0) << "no advertisement was shown";
    auto saw = [&run](std::string_view text) {
      return std::any_of(run.lines.begin(), run.lines.end(), [text](const std::string& line) {
        return line.find(text) != std::string::npos;
      });
    };
    EXPECT_TRUE(saw(c.notice));
    EXPECT_TRUE(saw("press    BuyStarsBtn on oneBtnPopUp"));
    EXPECT_TRUE(saw("press    LeaveLevelBtn on oneBtnPopUp"));
    // Each level paid its coins once, however often it was played.
    std::int64_t paid = 0;
    for (const auto& e : run.events) {
      if (e.kind == "reward" && e.text.rfind("coins +", 0) == 0)
        paid += std::get<std::int64_t>(e.fields[1].value);
    }
    EXPECT_EQ(paid, 50 + 100 + 150 + 200 + 250 + 300);
    EXPECT_EQ(run.result.coins, run.Net("coins"));
  }
}

// The coins each win paid as the transcript saw them, in order.
std::vector<std::int64_t> CoinsPaid(const Launch& run) {
  std::vector<std::int64_t> paid;
  for (const auto& e : run.events) {
    if (e.kind != "reward" || e.text.rfind("coins +", 0) != 0)
      continue;
    for (const auto& f : e.fields) {
      if (f.name == "change")
        paid.push_back(std::get<std::int64_t>(f.value));
    }
  }
  return paid;
}

// A levels file of seven: the six shipped levels and a copy of the fourth as the seventh,
// paying what its file says or, saying nothing, 50 coins per level number.
TEST(Autoplay, ASeventhLevelOfTheFileShowsAndPaysItsOwnReward) {
  struct Case {
    const char* name;
    std::optional<int> reward; // in the file
    int shown;
  };
  for (const Case c :
       {Case{"no reward in the file", std::nullopt, 350}, Case{"its own reward", 420, 420}}) {
    SCOPED_TRACE(c.name);
    engine::TempFolder folder;
    std::ifstream in(std::string(testing_support::kAssetsDir) + "/levels.json");
    nlohmann::json file = nlohmann::json::parse(in);
    nlohmann::json seventh = file["levels"][3];
    seventh["name"] = "Summit";
    seventh.erase("reward");
    if (c.reward)
      seventh["reward"] = *c.reward;
    file["levels"].push_back(seventh);
    const auto levelsFile = folder.path() / "levels.json";
    std::ofstream(levelsFile) << file.dump(1);
    game::GameContent content = Content();
    auto levels = game::LoadLevels(levelsFile.string(), content.tuning);
    ASSERT_TRUE(levels) << levels.error().Message();
    content.levels = std::move(levels).value();
    ASSERT_EQ(content.levels.size(), 7u);

    const Launch run =
        Play(folder.path() / "preferences.json", 7, std::nullopt, Ads::Fill, content);
    ASSERT_TRUE(run.result.completed) << run.result.failure;
    EXPECT_EQ(run.result.levelsWon, 7);
    const auto win = std::find_if(run.lines.begin(), run.lines.end(), [](const std::string& l) {
      return l.find("win      level 7,") != std::string::npos;
    });
    ASSERT_NE(win, run.lines.end());
    EXPECT_NE(win->find("level 7, " + std::to_string(c.shown) + " Coins"), std::string::npos)
        << *win;
    const std::vector<std::int64_t> paid = CoinsPaid(run);
    ASSERT_EQ(paid.size(), 7u);
    EXPECT_EQ(paid.back(), c.shown) << "going on pays what the win screen showed";
    EXPECT_EQ(run.endingHeadline, "You cleared all 7 levels!");
  }
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  engine::TempFolder one;
  engine::TempFolder two;
  const Launch a = Play(one.path() / "preferences.json", 11);
  const Launch b = Play(two.path() / "preferences.json", 11);
  ASSERT_TRUE(a.result.completed) << a.result.failure;
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.result.frames, b.result.frames);
}

// A picture of a screen only play reaches is taken by pausing the run there: the game up to that
// instant is the same game, and a pause is neither an end nor a stuck run.
TEST(Autoplay, APausedRunIsTheSameGameUpToThePause) {
  engine::TempFolder whole;
  engine::TempFolder paused;
  const Launch full = Play(whole.path() / "preferences.json", 7);
  ASSERT_TRUE(full.result.completed) << full.result.failure;
  const double pauseAt = 60.0;
  const Launch part = Play(paused.path() / "preferences.json", 7, pauseAt);
  EXPECT_FALSE(part.result.completed);
  EXPECT_TRUE(part.result.failure.empty()) << part.result.failure;
  EXPECT_NEAR(part.result.gameSeconds, pauseAt, 0.05);
  ASSERT_FALSE(part.lines.empty());
  ASSERT_LT(part.lines.size(), full.lines.size());
  EXPECT_TRUE(std::equal(part.lines.begin(), part.lines.end(), full.lines.begin()));
  EXPECT_GT(full.events[part.events.size()].time, pauseAt - 0.05);
}

} // namespace
