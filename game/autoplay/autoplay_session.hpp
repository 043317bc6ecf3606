#pragma once
// An unattended run of the whole game: from the "splash" scene through the consent, the
// loading screen, the main menu and every level, played by the bot in fast-forward simulated
// time, until the main menu follows the last level.
#include <cstdint>
#include <optional>
#include <string>

#include "game/autoplay/autoplay_bot.hpp"
#include "game/autoplay/chaos_invariants.hpp"
#include "game/autoplay/chaos_player.hpp"
#include "game/autoplay/transcript.hpp"
#include "services/ads/ad_network_settings.hpp"

namespace engine {
class Engine;
}

namespace services {
struct ServiceSettings;
}

namespace game {

struct FrontEndSettings;
struct GameContent;

struct AutoplayOptions {
  std::uint64_t seed = 1;
  BotPolicy policy;
  double frameTime = 1.0 / 45.0;
  // A run that has not ended after this much game time, or in which nothing at all happened
  // for the second span, is stuck.
  double maxGameSeconds = 4.0 * 3600.0;
  double maxQuietSeconds = 20.0 * 60.0;
  // The run pauses here (not an end, not stuck): the game stays as it is at that instant, for a
  // picture of it.
  std::optional<double> pauseAtSeconds;
  // The chaos player plays instead of the polite bot, and the invariants are checked after
  // every frame; the run ends at the first break.
  bool chaos = false;
  ChaosPolicy chaosPolicy;
};

struct AutoplayResult {
  bool completed = false;
  std::string failure; // why a run stopped short: the scene, the level, the open pop-ups
  bool consentAsked = false;
  int levelsWon = 0;
  std::int32_t coins = 0;
  std::int32_t stars = 0;
  std::int32_t level = 0; // the stored "STARTING_LEVEL"
  double gameSeconds = 0.0;
  std::uint64_t frames = 0;
  std::optional<InvariantBreak> broken; // chaos runs: the first rule found broken
};

// The ad network of an unattended run: quick loads and short count-downs. Advertisements
// still wait for their close button, which the bot presses.
services::AdNetworkSettings FastAdNetwork(services::AdNetworkSettings settings);

// Readies `engine` for a run without a player at a screen: the network counts as reachable
// (the advertisements are our own) unless it was forced off, web pages are noted in the log instead
// of opened, and the service host and the four scenes are made.
void PrepareUnattendedGame(engine::Engine& engine, const services::ServiceSettings& services,
                           const GameContent& content, const FrontEndSettings& frontEnd);

// Loads "splash" and plays until the main menu follows the last level, or the run is stuck.
// Each event goes to `sink` as it happens.
AutoplayResult RunAutoplay(engine::Engine& engine, const AutoplayOptions& options,
                           const TranscriptSink& sink);

// "coins=N stars=N level=N": the wallet and the stored level index.
std::string WalletLine(const AutoplayResult& result);
// The same as one JSON object: {"kind":"wallet","coins":N,"stars":N,"level":N}.
std::string WalletJson(const AutoplayResult& result);

} // namespace game
