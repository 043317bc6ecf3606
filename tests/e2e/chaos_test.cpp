// The chaos player over a handful of seeds: whatever it taps and presses, and however the ad
// network fails, no rule of the game breaks in any frame. And the rules do catch a break.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/chaos_invariants.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

const game::GameContent& Content() {
  static const game::GameContent content = testing_support::GamePlayFixture::LoadContent();
  return content;
}

game::AutoplayResult PlayChaos(std::uint64_t seed) {
  testing_support::HarnessOptions options;
  options.seed = seed;
  testing_support::GameHarness h(std::move(options));
  services::ServiceSettings services;
  services.eventsInMemoryOnly = true;
  services.adNetwork.seed = seed;
  game::PrepareUnattendedGame(h.engine(), services, Content(), game::FrontEndSettings{});
  game::AutoplayOptions autoplay;
  autoplay.seed = seed;
  autoplay.frameTime = h.frameTime();
  autoplay.chaos = true;
  autoplay.maxGameSeconds = 900.0;
  return game::RunAutoplay(h.engine(), autoplay, [](const game::TranscriptEvent&) {});
}

TEST(ChaosPlayer, NoRuleBreaksOverAHandfulOfSeeds) {
  for (std::uint64_t seed : {1u, 2u, 3u, 11u}) {
    const game::AutoplayResult result = PlayChaos(seed);
    EXPECT_FALSE(result.broken.has_value()) << "seed " << seed << ": " << result.failure;
    EXPECT_GT(result.levelsWon, 0) << "seed " << seed << ": the chaos still plays on";
  }
}

// ---- the checker itself: a fault put into a level is found in the frame it shows ----

struct Fault {
  const char* rule;
  void (*inject)(testing_support::GamePlayFixture&);
};

TEST(ChaosInvariants, EachRuleCatchesItsFault) {
  const Fault faults[] = {
      {"walk from a roll",
       [](testing_support::GamePlayFixture& f) { f.controller()->isDiceThrow = true; }},
      {"one cell per walk",
       [](testing_support::GamePlayFixture& f) { f.energy()->GiveExtraEnergyBar(); }},
      {"winnable", [](testing_support::GamePlayFixture& f) { f.tile(2)->isOccupied = true; }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.rule);
    using F = testing_support::GamePlayFixture;
    F f({.content = F::ContentWithLevel(
             F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                           F::TileOf(game::TileType::EXITDOOR)}),
             3),
         .levelIndex = 3});
    game::ChaosInvariants rules(f.engine());
    ASSERT_TRUE(f.StepToObjectiveAndClose());
    ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
    f.harness().StepSeconds(2.0);
    for (int i = 0; i < 10; ++i) {
      f.harness().Step();
      ASSERT_FALSE(rules.Check().has_value()) << "a fair game";
    }
    fault.inject(f);
    std::optional<game::InvariantBreak> broken;
    for (int i = 0; i < 90 && !broken; ++i) {
      f.harness().Step();
      broken = rules.Check();
    }
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->rule, fault.rule) << broken->details;
  }
}

} // namespace
