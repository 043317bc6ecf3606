#pragma once
// One game of the balance simulator: the real game, headless, played from the first launch to
// the main menu after the last level by the polite bot (or the chaos player) in simulated time,
// exactly as `tavlon --headless --autoplay --seed N` plays it, and what each level cost the
// player, read off the game's transcript.
//
// A game owns its engine, scenes and services; the game's static slots are per thread, so games
// on different threads share nothing that changes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/autoplay/transcript.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_settings.hpp"

namespace game {

struct GameContent;

enum class SimulatedPlayer {
  Polite, // the polite bot
  Chaos,  // the chaos player: careless taps, leaving levels, a moody ad network
};

// What the advertisements and the network do in every game of a simulation.
enum class AdCondition {
  Fill,            // as the service settings say (every ad fills unless they say otherwise)
  NoFill,          // no advertisement ever fills
  FailingDisplays, // every advertisement fails to display
  Offline,         // the network is off: the game's internet notices wherever it asks
};

struct SimulationPolicy {
  SimulatedPlayer player = SimulatedPlayer::Polite;
  AdCondition ads = AdCondition::Fill;
  double reRollChance = 0.0; // of using the re-roll window each time it shows (levels 4 on)
  bool payStars = true;      // out of energy: pay stars when the wallet covers the price;
                             // false: always watch the advertisement
};

// What one level cost in one game. A level left and entered again (the chaos player, a game
// over) counts all its attempts together.
struct LevelRecord {
  int level = 0;    // 1-based
  int attempts = 0; // times its scene was entered
  bool won = false;
  // Won on its first attempt before the ten energy cells ran out (and with no game over).
  bool wonWithinFirstCells = false;
  int rolls = 0;
  int refills = 0;     // the energy bar filled again after it ran out (stars or an ad)
  int coinRefills = 0; // of those, paid with stars bought with coins while the bar was empty
  int adsWatched = 0;  // advertisements shown while the level was on, of either format
  int starsSpent = 0;
  int starsBought = 0; // with coins, in the store
  int coinsSpent = 0;  // on those stars
  int coinsEarned = 0;
  double seconds = 0.0; // game time from entering the level to its win screen (won levels)
  std::vector<int> energyOutTiles; // the tile the piece stood on each time the energy ran out
};

struct GameRecord {
  std::uint64_t seed = 0;
  bool completed = false; // the main menu followed the last level
  // Why the game went wrong: the polite bot stuck short of the end, or the chaos player
  // breaking a rule of the game (a chaos game that runs out of time has not failed). Empty
  // for a good game.
  std::string failure;
  double gameSeconds = 0.0;
  std::uint64_t frames = 0;
  std::vector<LevelRecord> levels; // the levels entered, in level order
};

// Folds a game's transcript into its level records as the events come.
class LevelRecorder {
public:
  void Note(const TranscriptEvent& event);
  std::vector<LevelRecord> TakeLevels();

private:
  LevelRecord& Level(int number);
  void Enter(int level, double time);
  LevelRecord* current_ = nullptr;
  std::vector<LevelRecord> levels_;
  std::map<int, double> enteredAt_; // level: when it was first entered
  int nextLevel_ = 0;               // the level a win screen's button goes on to
  double nextLevelAt_ = 0.0;
  bool firstTryIntact_ = false; // the current level's first attempt, with energy left
  bool energyOut_ = false;      // waiting for the bar to fill again
  bool boughtStars_ = false;    // coins went on stars while it waited
  double coinsPaidAt_ = -1.0;   // when coins last went on stars: their stars come then
  int lastTile_ = -1;
};

// Everything a game needs that is the same for every game of a simulation.
struct SimulationSetup {
  const GameContent* content = nullptr;
  services::ServiceSettings services; // events stay in memory whatever these say
  FrontEndSettings frontEnd;
  SimulationPolicy policy;
};

// Plays one game on the calling thread. `transcript`, when given, gets every event.
GameRecord PlaySimulatedGame(const SimulationSetup& setup, std::uint64_t seed,
                             const TranscriptSink& transcript = {});

} // namespace game
