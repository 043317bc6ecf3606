#pragma once
// A bot that plays like a player: it looks at what the screen shows (which pop-ups and
// overlays are up, which buttons are usable, the labels) and acts only through the engine's
// input, tapping the die where it shows on screen and clicking button centres. It never calls
// an operation of the game.
//
// What it does: accepts the consent, presses play in the main menu, taps the die whenever the
// die could roll, presses the accepting (first) button of a pop-up, except that it skips game
// over and restart by advertisement (unless the last advertisement it asked for did not come);
// on the energy-finished pop-up it pays stars when the star label shows enough for the price,
// else asks for the advertisement; where neither works and the notice offers a way out, it
// buys the stars missing in the store when its coins allow (then pays), else leaves the level
// and plays it again from the menu; on a win screen it goes on; on an advertisement it waits
// for the close button and presses it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
class Engine;
} // namespace engine

namespace services {
class AdOverlay;
}

namespace game {

struct BotPolicy {
  double reactionSeconds = 0.3;       // looking at something new before acting on it
  double reactionJitterSeconds = 0.3; // plus up to this much, drawn from the bot's seed
  double tapRetrySeconds = 1.1;       // between taps on a die that did not roll
  double settleSeconds = 1.2;         // after the piece stops, for what its tile does
  double pressRetrySeconds = 1.5;     // before pressing a button again that is still there
  bool skipGameOverByAd = true;       // "The game is over": the advertisement button
  bool skipRestartByAd = true;        // "The game will restart": the advertisement button
  bool payStarsWhenPossible = true;   // the energy-finished pop-up
  bool goOnAfterWin = true;           // false: play the level again
  double reRollChance = 0.0;          // from level 4 on: use the re-roll window
};

// One press or tap the bot made, for the transcript.
struct BotPress {
  std::string_view target;  // the button's object name, or "die"
  std::string_view caption; // the button's label
  std::string_view screen;  // where: "consent", "menu", the pop-up's name, "ad", "board"
  const engine::Button* button = nullptr; // the button pressed, or null for the die
};

class AutoplayBot {
public:
  AutoplayBot(engine::Engine& engine, BotPolicy policy, std::uint64_t seed);

  // Looks at the screen the last frame left and perhaps queues one tap for the next frame.
  void Tick();

  // The play button of the main menu is pressed only while this holds.
  void SetPlayAllowed(bool allowed) { playAllowed_ = allowed; }
  void OnPress(std::function<void(const BotPress&)> observer) { observer_ = std::move(observer); }

  // What the bot is waiting for, for a run that does not end.
  std::string waitingFor() const;
  int presses() const { return presses_; }

private:
  enum class Kind { None, Button, Die };
  struct Target {
    Kind kind = Kind::None;
    engine::Button* button = nullptr;
    const void* id = nullptr; // what the reaction time is counted for
    const char* screen = "";
    double retrySeconds = 0.0;
  };

  bool PlanAd(Target& t);
  bool PlanSplash(Target& t);
  bool PlanMenu(Target& t);
  bool PlanGamePlay(Target& t);
  bool PlanPopups(Target& t);
  // The store (opened at an empty bar, or by someone else): the package that covers the stars
  // the energy pop-up beneath still wants, else Close.
  engine::Button* StoreChoice();
  bool PlanDie(Target& t);
  bool Pressable(const engine::Button* button, engine::vec2& centre) const;
  bool Press(engine::Button& button, const char* screen);
  bool TapDie();
  void Click(engine::vec2 point);
  void Wait(const char* what) { waiting_ = what; }
  double Jitter();

  engine::Engine& engine_;
  engine::Ref<services::AdOverlay> adOverlay_;
  BotPolicy policy_;
  std::uint64_t rng_;
  bool playAllowed_ = true;
  std::function<void(const BotPress&)> observer_;

  Target target_;   // what the bot means to press next
  int repeats_ = 0; // presses of that same target in a row
  double readyAt_ = 0.0;
  const char* waiting_ = "the first frame";
  int presses_ = 0;

  // the end of the last walk, when its steps left the display
  bool walkShown_ = false;
  double walkEndedAt_ = -1e9;

  // the re-roll window: decided once each time its button shows
  const void* reRollSeen_ = nullptr;
  bool reRollWanted_ = false;

  // the way out of an empty bar
  bool leaving_ = false;     // pressed "Leave level": the home confirmation's Leave is meant
  bool payRefused_ = false;  // this emptying's Pay was refused: the stars shown are not enough
  int starsWhenRefused_ = 0; // the stars shown when it was; more since (bought) may pay
  bool adMissing_ = false;   // the last advertisement asked for did not come (a notice said so)
};

} // namespace game
