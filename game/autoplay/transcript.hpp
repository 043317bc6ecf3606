#pragma once
// What happened in a run, one event per line: the game time in seconds, a word for the kind
// (scene, consent, roll, land, popup, press, reward, penalty, energy, ad, win, pay) and the
// details. The observer derives the events from what each frame leaves on screen and in the
// preference store; the bot adds its own presses.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {
class Engine;
class PreferenceStore;
class SceneObject;
class Text;
} // namespace engine

namespace services {
class AdOverlay;
}

namespace game {

class GameController;
class Tile;

struct TranscriptField {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

struct TranscriptEvent {
  double time = 0.0; // seconds of game time since the run started
  std::string kind;
  std::string text; // the details, for reading
  std::vector<TranscriptField> fields;
};

// "   12.34  land     3 steps to tile 7: REWARD GEMS"
std::string FormatReadable(const TranscriptEvent& event);
// {"t":12.34,"kind":"land","level":1,"steps":3,...}
std::string FormatJson(const TranscriptEvent& event);

using TranscriptSink = std::function<void(const TranscriptEvent&)>;

// The advertisement overlay of the engine's services (null while there is none), looked up once
// and kept in `known` while it lives: looking at it every frame costs no search.
services::AdOverlay* AdOverlayOf(const engine::Engine& engine,
                                 engine::Ref<services::AdOverlay>& known);

class Transcript {
public:
  Transcript(engine::Engine& engine, TranscriptSink sink);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Looks at the state a frame left; call after every frame.
  void Observe();
  // Adds an event (the bot's presses) at the current time.
  void Add(std::string kind, std::string text, std::vector<TranscriptField> fields);

  // ---- what the run has seen ----
  bool gameCompleted() const { return gameCompleted_; } // the menu followed the last level
  bool consentAsked() const { return consentAsked_; }
  int levelsWon() const { return levelsWon_; }
  std::size_t eventCount() const { return eventCount_; }
  // When the game last did something (the bot's presses do not count).
  double lastEventTime() const { return lastEventTime_; }
  // The level being played (0 outside the game-play scene) and the open pop-ups with their
  // texts, for a run that does not end.
  int currentLevel() const;
  std::string OpenPopups() const;

private:
  struct Watched;
  void ObserveScene();
  void ObserveSplash();
  void ObserveWallet();
  void ObserveAd();
  void ObserveGamePlay();
  void ObservePopups();
  void ObserveDie();
  void ObserveWalk();
  void ObserveEnergy();
  void OnLanded(Tile* tile, bool tookEffect);
  void Attach(GameController& controller);
  void Emit(std::string kind, std::string text, std::vector<TranscriptField> fields = {});
  double Now() const;

  engine::Engine& engine_;
  TranscriptSink sink_;
  double startTime_ = 0.0;
  bool started_ = false;

  std::string sceneName_;
  bool scenePending_ = false;
  bool completionPending_ = false;
  bool gameCompleted_ = false;
  int lastWonLevel_ = 0;
  int levelsWon_ = 0;
  std::size_t eventCount_ = 0;
  double lastEventTime_ = 0.0;

  // splash
  engine::SceneObject* consentPopup_ = nullptr;
  engine::SceneObject* splashLoading_ = nullptr;
  bool consentShown_ = false;
  bool consentAsked_ = false;
  bool consentReported_ = false;

  // wallet
  std::int32_t coins_ = 0;
  std::int32_t stars_ = 0;
  bool walletKnown_ = false;
  const engine::PreferenceStore* walletStore_ = nullptr; // compared, never read
  std::uint64_t walletChanges_ = 0;                      // its changes when last read

  // advertisements
  engine::Ref<services::AdOverlay> adOverlay_;
  bool adShowing_ = false;

  // game-play scene
  GameController* controller_ = nullptr;
  int loadsSeen_ = -1;
  std::vector<Watched> popups_;
  int rolls_ = 0;
  bool dieRaised_ = false;
  std::string steps_; // the dice-number text while a walk runs
  Tile* lastTile_ = nullptr;
  bool lastTileUsed_ = false;
  int walkStartIndex_ = -1;
  int energy_ = -1;
};

} // namespace game
