/*
 * Plays one headless game with an automatic player and folds the events it emits into one record
 * per level. PlaySimulatedGame copies the settings, builds the engine and platform around one
 * seed, and runs the player; each transcript event goes first to a LevelRecorder and then to the
 * caller's sink. The recorder keeps a pointer to the level being played and a few flags about its
 * energy, so its counts depend on events arriving in the order they happened. TakeLevels hands the
 * records over once the run has ended.
 */
#include "game/autoplay/simulated_game.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "platform/headless/headless_platform.hpp"

namespace game {

namespace {

// Gives the first field of that name, or null. The pointer leads into the event, so it must not
// outlive it.
const TranscriptField* FieldOf(const TranscriptEvent& event, std::string_view name) {
  for (const TranscriptField& f : event.fields) {
    if (f.name == name)
      return &f;
  }
  return nullptr;
}

// A missing field and a field that holds another type both give `none`; callers cannot tell the
// two apart.
std::int64_t NumberField(const TranscriptEvent& event, std::string_view name, std::int64_t none) {
  const TranscriptField* f = FieldOf(event, name);
  const auto* n = f ? std::get_if<std::int64_t>(&f->value) : nullptr;
  return n ? *n : none;
}

// The view refers to the string inside the event and is valid only as long as that event. A
// missing or non-text field reads as an empty view, which matches none of the names compared
// below.
std::string_view TextField(const TranscriptEvent& event, std::string_view name) {
  const TranscriptField* f = FieldOf(event, name);
  const auto* s = f ? std::get_if<std::string>(&f->value) : nullptr;
  return s ? std::string_view(*s) : std::string_view();
}

} // namespace

// ---- the level records ----

LevelRecord& LevelRecorder::Level(int number) {
  auto at = std::find_if(levels_.begin(), levels_.end(),
                         [number](const LevelRecord& r) { return r.level == number; });
  if (at != levels_.end())
    return *at;
  // Growing the vector can move the records, which leaves current_ dangling until Enter sets it
  // again.
  LevelRecord& added = levels_.emplace_back();
  added.level = number;
  return added;
}

void LevelRecorder::Enter(int level, double time) {
  // Pointers into levels_ move when it grows: look the level up again.
  LevelRecord& record = Level(level);
  current_ = &record;
  // The count goes up before the comparison, so the flag is true on the first attempt only. A
  // level entered twice and won the second time can no longer count as won within its first cells.
  firstTryIntact_ = ++record.attempts == 1;
  if (record.attempts == 1)
    enteredAt_[level] = time;
  energyOut_ = false;
  boughtStars_ = false;
  lastTile_ = -1;
}

void LevelRecorder::Note(const TranscriptEvent& event) {
  const std::string& kind = event.kind;
  // An event without a level number reads as level 0 and is booked on the level already being
  // played.
  const int level = static_cast<int>(NumberField(event, "level", 0));
  if (kind == "scene") {
    nextLevel_ = 0;
    if (level <= 0)
      current_ = nullptr;
    else
      Enter(level, event.time);
    return;
  }
  // The next level starts in the same scene when the player goes on from a win screen; its
  // first event names it.
  if (kind == "press") {
    const std::string_view screen = TextField(event, "screen");
    if (current_ && current_->won && (screen == "winScreen" || screen == "tutorialWinScreen")) {
      // The press time is kept because the next level has no scene event of its own here. If level
      // 4's win screen is pressed at 120.0 and the first event naming level 5 comes at 121.5,
      // level 5 starts at 120.0.
      nextLevel_ = current_->level + 1;
      nextLevelAt_ = event.time;
    }
  } else if (level > 0 && (!current_ || level != current_->level)) {
    Enter(level, level == nextLevel_ ? nextLevelAt_ : event.time);
    nextLevel_ = 0;
  }
  if (!current_)
    return;
  LevelRecord& r = *current_;
  if (kind == "roll") {
    ++r.rolls;
  } else if (kind == "land") {
    lastTile_ = static_cast<int>(NumberField(event, "tile", -1));
  } else if (kind == "energy") {
    const std::string_view what = TextField(event, "energy");
    if (what == "finished" && !energyOut_) {
      // The flag makes repeated "finished" events count as one outage until the bar fills again.
      // The tile noted is the last one landed on, or -1 when there was no landing since the level
      // was entered.
      energyOut_ = true;
      boughtStars_ = false;
      firstTryIntact_ = false;
      r.energyOutTiles.push_back(lastTile_);
    } else if ((what == "refilled" || what == "gained") && energyOut_) {
      energyOut_ = false;
      ++r.refills;
      // Has to read boughtStars_ from this outage; the flag is cleared when the next one starts.
      r.coinRefills += boughtStars_ ? 1 : 0;
    }
  } else if (kind == "penalty") {
    const std::string_view penalty = TextField(event, "penalty");
    if (penalty == "GAME_OVER" || penalty == "GAME_RESTART")
      firstTryIntact_ = false;
  } else if (kind == "ad") {
    if (TextField(event, "ad") == "shown")
      ++r.adsWatched;
  } else if (kind == "pay" || kind == "reward") {
    const std::int64_t change = NumberField(event, "change", 0);
    const std::string_view currency = TextField(event, "currency");
    if (currency == "stars" && change < 0) {
      r.starsSpent += static_cast<int>(-change);
    } else if (currency == "stars" && change > 0 && event.time == coinsPaidAt_) {
      // The exact comparison of times pairs stars with the coin payment of the same moment, so the
      // coins event has to come before the stars event. Stars gained at another time are not
      // counted as bought.
      r.starsBought += static_cast<int>(change); // the store's stars come with its price
    } else if (currency == "coins" && change < 0) {
      // The store is the only way coins go.
      coinsPaidAt_ = event.time;
      r.coinsSpent += static_cast<int>(-change);
      // Coins spent while there is still energy leave the flag as it was, so a later refill is not
      // put down to them.
      boughtStars_ = boughtStars_ || energyOut_;
    } else if (currency == "coins" && change > 0) {
      r.coinsEarned += static_cast<int>(change);
    }
  } else if (kind == "win") {
    if (!r.won) {
      r.won = true;
      r.wonWithinFirstCells = firstTryIntact_;
      // Measured from the first entry, with abandoned attempts included: entered at 100.0, entered
      // again at 160.0 and won at 220.0 gives 120.0 seconds. Later wins of the same level change
      // nothing.
      r.seconds = event.time - enteredAt_[r.level];
    }
  }
}

std::vector<LevelRecord> LevelRecorder::TakeLevels() {
  // The pointer leads into the vector that is about to be given away.
  current_ = nullptr;
  std::vector<LevelRecord> levels = std::move(levels_);
  levels_.clear();
  // Records stand in the order the levels were first entered, which need not be the order of their
  // numbers.
  std::sort(levels.begin(), levels.end(),
            [](const LevelRecord& a, const LevelRecord& b) { return a.level < b.level; });
  return levels;
}

// ---- one game ----

GameRecord PlaySimulatedGame(const SimulationSetup& setup, std::uint64_t seed,
                             const TranscriptSink& transcript) {
  // The settings of `tavlon --headless --autoplay --seed N`, so a simulated seed plays the
  // same game; only the analytics events stay in memory.
  services::ServiceSettings services = setup.services;
  // Changed on a local copy, since the setup is shared by all games of a simulation.
  services.eventsInMemoryOnly = true;
  services.eventLogPath.clear();
  const bool chaos = setup.policy.player == SimulatedPlayer::Chaos;
  if (chaos)
    services.adNetwork.seed = seed;
  if (setup.policy.ads == AdCondition::NoFill)
    services.adNetwork.fillRate = 0.0;
  if (setup.policy.ads == AdCondition::FailingDisplays)
    services.adNetwork.failDisplays = true;

  engine::EngineConfig config;
  config.seed = seed;
  config.networkSwitch = kNetworkVariable.name;
  engine::Engine engine(std::move(config));
  engine.log.SetEchoToStderr(false);
  platform::HeadlessPlatform platform(engine);
  if (setup.policy.ads == AdCondition::Offline)
    engine.network.Force(false);
  PrepareUnattendedGame(engine, services, *setup.content, setup.frontEnd);

  AutoplayOptions autoplay;
  autoplay.seed = seed;
  autoplay.frameTime = platform.frameTime();
  autoplay.chaos = chaos;
  autoplay.policy.reRollChance = setup.policy.reRollChance;
  autoplay.policy.payStarsWhenPossible = setup.policy.payStars;
  autoplay.chaosPolicy = ChaosPolicy{};
  if (chaos)
    autoplay.maxGameSeconds = 1800.0; // as the headless chaos run

  LevelRecorder recorder;
  const AutoplayResult result =
      RunAutoplay(engine, autoplay, [&recorder, &transcript](const TranscriptEvent& event) {
        recorder.Note(event);
        if (transcript)
          transcript(event);
      });

  GameRecord record;
  record.seed = seed;
  record.completed = result.completed;
  // The two players fail differently: the polite bot by not completing, the chaos player only by a
  // broken rule. A chaos game stopped by the time limit therefore has completed false and an empty
  // failure.
  if (chaos ? result.broken.has_value() : !result.completed)
    record.failure = result.failure.empty() ? "the game stopped short" : result.failure;
  record.gameSeconds = result.gameSeconds;
  record.frames = result.frames;
  record.levels = recorder.TakeLevels();
  return record;
}

} // namespace game
