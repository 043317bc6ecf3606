#pragma once
// The hub of the game-play scene: sets a level up on its first frame, runs the level-start
// timeline, and offers the shared services and flags every other component reaches through
// LiveController() (or SceneController() where the scene must have one: game/board/
// live_scene.hpp), never through the registration slot `Instance` itself.
//
// Index: creation and level set-up (game_controller.cpp); the dice reading's OnPlayerMove
// (game_controller.cpp); level completion and progression (level_completion.cpp); hint
// advertisement (game_controller.cpp). The store's coin offers are its part CoinOffers
// (coin_offers.hpp).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/level_plan.hpp"
#include "game/board/store_offers.hpp"
#include "game/ui/game_screen.hpp"

namespace game {

class CameraSettings;
class CoinOffers;
class EnergyContainer;
class Level;
class Player;
class RollingDice;
class StorePanelController;
class UiPopUp;
class UiManager;
class VirtualCameraManager;

class GameController : public engine::Component {
public:
  static thread_local engine::InstanceSlot<GameController> Instance;

  // ---- scene ----
  Player* player = nullptr;
  RollingDice* rollingDice = nullptr;
  UiManager* uiManager = nullptr;
  EnergyContainer* energyContainer = nullptr;
  Level* currentLevel = nullptr;
  std::vector<Level*> levels;
  CameraSettings* cameraSettings = nullptr;
  std::vector<engine::SceneObject*> diceLands; // the dice island of each level index 0..5
  engine::SceneObject* textReference = nullptr;
  VirtualCameraManager* cameraManager = nullptr;
  engine::Canvas* uiCanvas = nullptr;
  engine::SceneObject* dicePlatform = nullptr;
  engine::SceneObject* levelOneBg = nullptr;
  StorePanelController* storePanelController = nullptr;
  CoinOffers* coinOffers = nullptr; // the store's coin offers, a part on this object

  // ---- state ----
  bool isDiceThrow = false;
  bool hasLocked = false;
  bool isGameWin = false;
  bool isGameStarted = false;
  int levelnumber = 0;
  int startingLevel = 0;

  // ---- hooks ----
  void Awake() override; // frame rate and registration
  void Start() override; // level set-up
  void OnDestroy() override;

  // The plan of the level being played (a default plan until a level is set up).
  const LevelPlan& Plan() const;

  // ---- level set-up and services ----
  void SetOverlay(float delay, bool one, bool two);
  [[nodiscard]] engine::Sequence SetOverlayActive(float delay, bool active, bool notActive);
  void EnablePointingCanvas(bool enable, float time);
  [[nodiscard]] engine::Sequence PointingCanvas(bool enable, float time);
  void ClosekeyFoundPopUp();
  // "OOPS! INTERNET CONNECTION IS REQUIRED"; its button closes the notice and runs `then`.
  // An open one-button pop-up is not replaced: `then` runs at once. Returns whether it opened.
  bool OnInternetConnectionFailed(const std::function<void()>& then = nullptr);
  // No advertisement could be shown: "No video available right now"; its button closes the
  // notice and runs `then` (the level goes on without its interstitial).
  void OnAdNotAvailable(std::function<void()> then = nullptr);
  // The dice's reading: shows the number and uses an energy cell.
  void OnPlayerMove(const std::string& dicenumber);

  // ---- level completion and progression ----
  void OnLevelComplete();
  [[nodiscard]] engine::Sequence LevelComplete(float delay);
  void LoadNextLevel();
  void PlayAgain();
  void ShowAd_OnNextLevel();

  // ---- hints ----
  void RevealHintAd();
  void CloseHintPopup();

private:
  // The stored level index, healed when it names no level.
  int StoredLevelIndex();
  void InitLevel();
  void SetTiles();
  [[nodiscard]] engine::Sequence StartVirtualCamera();
  [[nodiscard]] engine::Sequence ShowUi();
  void OnObjectiveClosed();
  void StartSunRays(engine::SceneObject& rays);
  void ShowLevelCompleteDress(ScreenKind screen);

  std::string coinsRewarded;
  int wonCoins_ = 0;            // what going on pays: the won level's reward
  bool isLeavingLevel_ = false; // the next level is on its way: it is paid and loaded once
  int carriedCoins_ = 0;        // paid by the last level as this one loaded; they fly in
};

} // namespace game
