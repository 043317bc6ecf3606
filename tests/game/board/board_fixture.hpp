#pragma once
// A small game-play scene for the board tests: a game controller, a piece with its path agent,
// a die with six face colliders over its reading zone, the screen manager with the display
// objects the board touches, a ten-cell energy bar and a few levels of a few tiles each.
//
// The die's faces: "Side1" points down at rest in pos[0], "Side2" in pos[1], ... "Side6" in
// pos[5], and only a face pointing down at rest reaches the reading zone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/math.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/scenery/virtual_camera_manager.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"
#include "services/analytics/product_analytics.hpp"
#include "tests/support/game_harness.hpp"

namespace board_test {

inline constexpr double kFrame = 1.0 / 45.0;
// Frames a wait of `seconds` lasts at 45 frames a second: it ends on the first frame whose
// clock has reached it.
int FramesFor(double seconds);

// Keeps what the game sends to the product-analytics service.
class RecordingAnalytics final : public services::ProductAnalytics {
public:
  std::vector<std::string> designEvents;
  std::vector<std::string> progression; // status ":" phase, e.g. "Start:Level4"

  void SetHasUserConsent(bool) override {}
  void Initialize() override {}
  void NewProgressionEvent(services::ProgressionStatus status, std::string_view, std::string_view,
                           std::string_view phase, int) override;
  void NewDesignEvent(std::string_view eventId) override { designEvents.emplace_back(eventId); }
  void NewDesignEvent(std::string_view eventId, float) override {
    designEvents.emplace_back(eventId);
  }
  void NewAdEvent(services::AdAction, services::AdType, std::string_view,
                  std::string_view) override {}
  size_t DesignCount(std::string_view id) const;
};

struct TileSetup {
  game::TileType type = game::TileType::None;
  game::RewardType reward = game::RewardType::NONE;
  game::PunishmentType punishment = game::PunishmentType::NONE;
};

struct BoardOptions {
  int levelCount = 2;
  int tilesPerLevel = 6;
  // The kinds of every level's tiles in path order; START_TILE and then None when empty.
  std::vector<TileSetup> tiles;
  std::optional<int> startingLevel; // the stored "STARTING_LEVEL"; no key when empty
  std::optional<int> storedCoins;   // "Coins" before the scene loads
  std::optional<int> storedStars;   // "Stars" before the scene loads
  float tileSpacing = 3.0f;
  float agentSpeed = 30.0f;
  int controllers = 1;
  float sceneFieldOfView = 50.0f; // the horizontal field of view the scene gives
  uint64_t seed = 1;
};

class Board {
public:
  explicit Board(BoardOptions options = {});
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  testing_support::GameHarness h;
  engine::Engine& engine() { return h.engine(); }

  RecordingAnalytics* analytics = nullptr; // behind a service host and an events manager
  game::GameController* gc = nullptr;
  game::GameController* secondController = nullptr;
  game::Player* player = nullptr;
  engine::PathAgent* agent = nullptr;
  engine::Animator* animator = nullptr;
  game::RollingDice* dice = nullptr;
  game::DiceCheckZoneScript* zone = nullptr;
  game::UiManager* ui = nullptr;
  game::EnergyContainer* energy = nullptr;
  game::CameraSettings* cameraSettings = nullptr;
  game::VirtualCameraManager* cameras = nullptr;
  engine::VirtualCamera* playerCam = nullptr;
  engine::VirtualCamera* environmentCam = nullptr;
  engine::VirtualCamera* levelTwoCam = nullptr;
  engine::Camera* camera = nullptr;
  std::vector<game::Level*> levels;
  std::vector<engine::SceneObject*> diceLands;
  engine::SceneObject* freezingTile = nullptr;
  engine::SceneObject* dicePlatform = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* gameControllerObject = nullptr;
  engine::SceneObject* secondControllerObject = nullptr;
  engine::MaterialPtr freshMarker;

  // Tile i of the level being played.
  game::Tile& T(size_t i) const;
  size_t IndexOf(const game::Tile* tile) const;

  // The objective pop-up opens 3.5 s after the first frame; its button starts play.
  void StartPlay();
  void PressObjective();
  // Taps the die as a player would.
  void TapDice();
  // Steps until the piece's walk and its pause are over.
  bool StepUntilIdle(double maxSeconds = 30.0);
  // Steps until a walk has reached its last tile (its landing checks ran this frame).
  bool StepUntilLanded(double maxSeconds = 30.0);
  // The die's face collider that points down, "Side1" .. "Side6".
  std::string DownFace() const;
  // The index k of pos the die's rotation equals, or -1 when it rests on none of them.
  int RestingIndex() const;
  // Puts the die at rest on pos[k] (k 0..5), as a landed roll leaves it.
  void RestDiceOn(size_t k);
  // Places the piece on tile i without a walk.
  void PlacePieceOn(size_t i);
  int FilledCells() const;
  bool IsOpen(const game::UiPopUp* popUp) const;
  // How often the die's sound has played.
  int DiceSounds();
  // Lines of the log equal to `line`.
  size_t LogCount(std::string_view line) { return h.log().Count(line); }

private:
  void Build(const BoardOptions& options);
  void BuildUi();
  void BuildDice();
  void BuildLevels(const BoardOptions& options);
  engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::vec2 anchor,
                               engine::vec2 size, bool active = true);
  engine::Button* MakeButton(engine::SceneObject& parent, std::string name, engine::vec2 anchor,
                             bool active = true);
  engine::Text* MakeLabel(engine::SceneObject& parent, std::string name);
  game::UIText* MakeBlock(std::string name);
  template <class PopUp> PopUp* MakePopUp(std::string name, game::ScreenKind kind);
};

} // namespace board_test
