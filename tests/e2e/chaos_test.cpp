// The chaos player over a handful of seeds: whatever it taps and presses, and however the ad
// network fails, no rule of the game breaks in any frame. And the rules do catch a break.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/chaos_invariants.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

// Loaded on the first call and then shared, so the seeds do not each read the assets again.
const game::GameContent& Content() {
  static const game::GameContent content = testing_support::GamePlayFixture::LoadContent();
  return content;
}

// One seed drives the harness, the ad network and the player, so the seed named in a failure
// message is enough to play that game again.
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
  // Random play may take long to finish, so the run is capped at 900 seconds of game time.
  autoplay.maxGameSeconds = 900.0;
  return game::RunAutoplay(h.engine(), autoplay, [](const game::TranscriptEvent&) {});
}

TEST(ChaosPlayer, NoRuleBreaksOverAHandfulOfSeeds) {
  for (std::uint64_t seed : {1u, 2u, 3u, 11u}) {
    const game::AutoplayResult result = PlayChaos(seed);
    EXPECT_FALSE(result.broken.has_value()) << "seed " << seed << ": " << result.failure;
    // A player that got nowhere would break no rule either, so at least one level must be won.
    EXPECT_GT(result.levelsWon, 0) << "seed " << seed << ": the chaos still plays on";
  }
}

// ---- the checker itself: a fault put into a level is found in the frame it shows ----

// Level 4 of a start, the key and the door.
game::GameContent ShortLevel() {
  using F = testing_support::GamePlayFixture;
  return F::ContentWithLevel(
      F::MakeLevel({F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                    F::TileOf(game::TileType::EXITDOOR)}),
      3);
}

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
    testing_support::GamePlayFixture f({.content = ShortLevel(), .levelIndex = 3});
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

// ---- a dead end of pop-ups: they stay open, and nothing new comes of what is pressed ----

// A player who presses whatever button the top pop-up shows, every second and a half, as long
// as the rules hold; returns the first break, if any, within `seconds`.
std::optional<game::InvariantBreak> PressOn(testing_support::GamePlayFixture& f,
                                            game::ChaosInvariants& rules, double seconds) {
  game::UiManager& ui = *f.ui();
  double nextPress = 0.0;
  for (double t = 0.0; t < seconds; t += f.harness().frameTime()) {
    f.harness().Step();
    if (auto broken = rules.Check())
      return broken;
    if (t < nextPress)
      continue;
    nextPress = t + 1.5;
    for (game::UiPopUp* p : {static_cast<game::UiPopUp*>(ui.popups->oneBtnPopUp),
                             static_cast<game::UiPopUp*>(ui.popups->twoBtnPopUp)}) {
      auto* one = dynamic_cast<game::OneBtnPopup*>(p);
      engine::Button* b = one ? one->btnOne : static_cast<game::TwoBtnPopup*>(p)->btnOne;
      if (f.IsOpen(p) && f.harness().Click(*b)) {
        rules.NotePress(game::BotPress{b->gameObject().name(), "", "test"});
        break;
      }
    }
  }
  return std::nullopt;
}

struct DeadEnd {
  const char* name;
  bool stuck;
  void (*open)(game::UiManager&);
};

TEST(ChaosInvariants, PopUpsThatNoPressChangesAreADeadEnd) {
  static int presses = 0;
  const DeadEnd cases[] = {
      // A notice whose only button opens it again.
      {"a notice that comes back", true,
       [](game::UiManager& ui) {
         static void (*again)(game::UiManager&) = nullptr;
         again = [](game::UiManager& u) {
           u.popups->Open(game::ScreenKind::Notice,
                          {.title = game::GenericPopTypeEnum::PUNISHMENT,
                           .text = "Nothing to do",
                           .choices = {{game::ChoiceRole::Safe, [&u] { again(u); }}}});
         };
         again(ui);
       }},
      // The wall as it was: a choice whose notice only brings the choice back.
      {"a choice and its notice, round and round", true,
       [](game::UiManager& ui) {
         const auto notice = [&ui] {
           ui.popups->Open(game::ScreenKind::Notice,
                           {.title = game::GenericPopTypeEnum::PUNISHMENT,
                            .text = "It cannot be done",
                            .choices = {{game::ChoiceRole::Safe,
                                         [&ui] { ui.popups->Close(game::ScreenKind::Notice); }}}});
         };
         ui.popups->Open(
             game::ScreenKind::EnergyFinished,
             {.title = game::GenericPopTypeEnum::PUNISHMENT,
              .text = "Choose",
              .choices = {{game::ChoiceRole::Costly, notice}, {game::ChoiceRole::Reward, notice}}});
       }},
      // Every press says something new: a long talk, not a dead end.
      {"a notice that says something new each time", false,
       [](game::UiManager& ui) {
         static void (*next)(game::UiManager&) = nullptr;
         presses = 0;
         next = [](game::UiManager& u) {
           const std::string page = "Page " + std::to_string(++presses);
           u.popups->Open(game::ScreenKind::Notice,
                          {.title = game::GenericPopTypeEnum::PUNISHMENT,
                           .text = page,
                           .choices = {{game::ChoiceRole::Safe, [&u] { next(u); }}}});
         };
         next(ui);
       }},
  };
  for (const DeadEnd& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GamePlayFixture f({.content = ShortLevel(), .levelIndex = 3});
    game::ChaosInvariants rules(f.engine());
    ASSERT_TRUE(f.StepToObjectiveAndClose());
    f.harness().StepSeconds(1.0);
    c.open(*f.ui());
    const std::optional<game::InvariantBreak> broken = PressOn(f, rules, 120.0);
    if (c.stuck) {
      ASSERT_TRUE(broken.has_value());
      EXPECT_EQ(broken->rule, "stuck") << broken->details;
      EXPECT_GT(broken->time, 90.0) << "not before its time";
    } else {
      EXPECT_FALSE(broken.has_value()) << broken->rule << ": " << broken->details;
    }
  }
}

} // namespace
