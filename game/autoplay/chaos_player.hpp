#pragma once
// An impatient, careless player: mostly the polite bot, but at random moments it taps the die
// (also within a frame of a landing, during walks and under pop-ups), double-taps, presses any
// button that shows, taps anywhere, presses the home button (Escape), and so leaves and
// re-enters levels. It also switches the ad network's failures and no-fill on and off, unless the
// run set a condition of its own (no fill, failing loads or displays, the network off: the
// environment's TAVLON_ADS_FILL_RATE, TAVLON_ADS_FAIL, TAVLON_NETWORK), which then holds for
// the whole run. Like the bot it acts only through the engine's input; its draws come from its
// own seed.
#include <cstdint>
#include <functional>

#include "engine/core/math.hpp"
#include "game/autoplay/autoplay_bot.hpp"

namespace engine {
class Engine;
}

namespace game {

struct ChaosPolicy {
  double actionsPerSecond = 1.2;    // chaotic actions, on top of the bot's own
  double landingSnipeChance = 0.35; // a tap in the frame the piece stops
  double homeChance = 0.03;         // of an action: the home button
  double leaveChance = 0.02;        // a frame of the home confirmation: leave the level
  double adWeatherSeconds = 25.0;   // the ad network changes its mood about this often
};

class ChaosPlayer {
public:
  ChaosPlayer(engine::Engine& engine, ChaosPolicy policy, std::uint64_t seed);

  // Acts (or lets the bot act) on what the last frame left.
  void Tick();
  // Every press and tap, the bot's and its own.
  void OnPress(std::function<void(const BotPress&)> observer);
  AutoplayBot& bot() { return bot_; }

private:
  double Draw(); // uniform in [0, 1)
  int DrawBelow(int n) { return static_cast<int>(Draw() * n); }
  void Act();
  bool TapDie(int times);
  bool PressAnyButton();
  bool PressHome();
  void TapAt(engine::vec2 point, int times);
  void Report(const BotPress& press);
  void ChangeAdWeather();

  engine::Engine& engine_;
  ChaosPolicy policy_;
  std::uint64_t rng_;
  AutoplayBot bot_;
  std::function<void(const BotPress&)> observer_;
  bool walkShown_ = false;
  double nextWeatherAt_ = 0.0;
  bool fixedWeather_ = false; // the run's own ad and network condition holds
};

} // namespace game
