#pragma once
// The game-play scene under test: a GameHarness with "GamePlay" registered (real assets or
// content given inline), the level index stored, the scene loaded, and typed access to what
// tests drive and check.
//
//   GamePlayFixture f({.content = GamePlayFixture::ContentWithLevel(level, 3), .levelIndex = 3});
//   ASSERT_TRUE(f.StepToObjectiveAndClose());
//   f.ForceRoll(2);
//   ASSERT_TRUE(f.TapDice());
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/level_content.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/test_assets.hpp"

namespace game {
class DiceCheckZoneScript;
class EnergyContainer;
class GameController;
class Player;
class RollingDice;
class Tile;
class UiManager;
class UiPopUp;
} // namespace game

namespace testing_support {

struct GamePlayOptions {
  // What the scene plays; the real assets (assets/levels.json, assets/tuning.json) when empty.
  std::optional<game::GameContent> content{};
  // Stored under "STARTING_LEVEL" before the load, unless storeLevelIndex is false.
  int levelIndex = 0;
  bool storeLevelIndex = true;
  bool load = true; // load the scene in the constructor
  // The level rules of the content files (a key, an exit door, a start tile first...).
  // False lets a test build what the files may not hold, such as a two-tile level.
  bool checkContent = true;
  HarnessOptions harness{};
};

class GamePlayFixture {
public:
  explicit GamePlayFixture(GamePlayOptions options = {});
  ~GamePlayFixture();
  GamePlayFixture(const GamePlayFixture&) = delete;
  GamePlayFixture& operator=(const GamePlayFixture&) = delete;

  // ---- content ----
  // The real content (read once per test program); a bad file fails the test.
  static const game::GameContent& AssetContent();
  static game::GameContent LoadContent(const std::string& assetsDir = kAssetsDir);
  // {"levels": [...]} with an optional "tuning" object; the assets' tuning when it has none.
  static game::GameContent ParseContent(std::string_view json);
  // A level of these tiles in order, laid on a circle. Its first tile should be START_TILE
  // and it needs one KEY and one EXITDOOR for the scene to accept it.
  static game::LevelContent MakeLevel(std::vector<game::TileContent> tiles);
  static game::TileContent TileOf(game::TileType kind);
  static game::TileContent Reward(game::RewardType reward);
  static game::TileContent Punishment(game::PunishmentType punishment,
                                      game::TextureType ground = game::TextureType::NONE);
  static game::TileContent Clue(std::string text);
  // The assets' tuning with `level` at `levelIndex`, smallest valid levels before it.
  static game::GameContent ContentWithLevel(game::LevelContent level, int levelIndex = 0);

  // ---- the scene ----
  void Load(); // registers "GamePlay" (and empty stand-ins for the other scenes) and loads it
  GameHarness& harness() { return harness_; }
  engine::Engine& engine() { return harness_.engine(); }
  const game::GameContent& content() const { return content_; }

  game::GameController* controller() const;
  game::Player* player() const;
  game::RollingDice* dice() const;
  game::UiManager* ui() const;
  game::EnergyContainer* energy() const;
  game::DiceCheckZoneScript* zone() const;
  engine::SceneObject* diceObject() const;
  // Tile i of the level being played (after the first frame).
  game::Tile* tile(int index) const;
  int tileIndexOf(const game::Tile* t) const;
  int currentTileIndex() const;

  // ---- driving ----
  // Steps until the level-start objective pop-up is open (3.5 s in).
  bool StepToObjective();
  // Presses the objective pop-up's button: play starts.
  bool CloseObjective();
  bool StepToObjectiveAndClose();
  // Taps the die as a player would; true when a roll started.
  bool TapDice();
  // Makes every resting orientation of the die the one that walks `steps` (1 to 6), so the
  // next landings read that count.
  void ForceRoll(int steps);
  // ForceRoll, TapDice, then steps until the walk it started has ended (re-roll window
  // included). False when no walk started or ended within `maxSeconds`.
  bool RollAndWalk(int steps, double maxSeconds = 30.0);
  // Steps until the piece stands still, no roll is under way and no face is waiting.
  bool StepUntilIdle(double maxSeconds = 30.0);
  // Presses button `index` (0 first) of an open pop-up, once its panel has flown in. False,
  // with the reason in lastError(), when the pop-up is closed or the button cannot be pressed.
  bool ClickPopupButton(game::UiPopUp* popup, int index = 0);
  bool IsOpen(const game::UiPopUp* popup) const;
  std::string PopupText(const game::UiPopUp* popup) const;
  // Steps until the pop-up is open; false if it did not open within `maxSeconds`.
  bool StepUntilOpen(const game::UiPopUp* popup, double maxSeconds = 10.0);
  const std::string& lastError() const { return lastError_; }
  // The topmost open pop-up of the six, or null.
  game::UiPopUp* OpenPopup() const;
  // Plays as a new player does: presses the first button of the open pop-up, the free hint
  // and the re-roll button when they show, and otherwise, once the piece has stood still for a
  // moment, taps the die. Stops when `done` holds (true) or a win screen opens or time runs
  // out (then `done()`). Records the tiles the piece stopped on in `stops`.
  bool PlayLikeANewPlayer(const std::function<bool()>& done, double maxSeconds,
                          std::vector<int>* stops = nullptr);

private:
  void PrepareContent();
  bool WaitForFlyIn(const game::UiPopUp& popup);

  GameHarness harness_;
  game::GameContent content_;
  int levelIndex_;
  bool storeLevelIndex_;
  bool checkContent_;
  std::string lastError_;
};

} // namespace testing_support
