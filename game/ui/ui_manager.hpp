#pragma once
// The screen manager of the game-play scene: every element of the heads-up display and every
// in-game screen, the pop-up operations, the reward animations and the hints.
//
// Index: first frame, HUD blocks, settings and home (ui_manager.cpp); the way out of an empty
// bar (ui_manager_popups.cpp). Its parts: the screens that hold the player, Popups
// (game/ui/popups.hpp); the star, key and freeze animations, Animations
// (game/ui/animations.hpp); the hints, Hints (game/ui/hints.hpp); the display's counters and
// texts, Readouts (game/ui/readouts.hpp).
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/popup_types.hpp"

namespace game {

class Animations;
class Hints;
class Readouts;
class Popups;

// What the one-button pop-up says when the key's flight ends on level 1.
inline constexpr std::string_view kGotTheKeyMessage = "You got the key";
// What the one-button pop-up says when no advertisement could be shown.
inline constexpr std::string_view kNoVideoMessage = "No video available right now";

class UiManager : public engine::Component {
public:
  // ---- buttons of the display ----
  engine::Button* settingBtn = nullptr;
  engine::Button* settingCloseBtn = nullptr;
  engine::Button* home = nullptr;
  engine::Button* store = nullptr;

  // ---- the parts ----
  Popups* popups = nullptr;         // the screens that hold the player, opened and closed
  Animations* animations = nullptr; // the reward flights and the frost
  Hints* hints = nullptr;           // the hint buttons, the markers and the introduction
  Readouts* readouts = nullptr;     // the display's counters and texts

  // ---- objects shown and hidden ----
  engine::SceneObject* objectiveBg = nullptr;
  engine::SceneObject* keyFound = nullptr;
  engine::SceneObject* exitKeyObjective = nullptr;
  engine::SceneObject* exitDoorObjective = nullptr;
  engine::SceneObject* keyNotFound = nullptr;
  engine::SceneObject* winScreenSunRays = nullptr;
  engine::SceneObject* tutorialWinScreenSunRays = nullptr;
  engine::SceneObject* star = nullptr;
  engine::SceneObject* overlay = nullptr;
  engine::SceneObject* header = nullptr;
  engine::SceneObject* footer = nullptr;
  engine::SceneObject* backgroundOverlay = nullptr;
  engine::SceneObject* backgroundOverlayRedo = nullptr;
  engine::SceneObject* IceExploder = nullptr;
  engine::SceneObject* BackgroundOverlayForDice = nullptr;

  // ---- the re-roll window ----
  engine::Button* DiceReRollCheck = nullptr;
  engine::Button* DiceReRollCheckRedo = nullptr;
  bool isDiceReRollCheckEnable = false;

  void Start() override; // wires the display's buttons

  // ---- display ----
  void OnSettingBtnClick();
  void OnSettingCloseBtn();
  void OnHomeBtnClick();
  void InvestCoinsForDiceRedo();

  // ---- the way out of an empty bar (the notice's extra buttons) ----
  // The notice goes and the store opens over the energy pop-up, which it returns to.
  void BuyStarsAtTheWall();
  // The notice goes and the home confirmation asks whether to leave the level.
  void LeaveAtTheWall();
  // The end of a notice's button: it closes and, where asked, the dice-pointing hint comes back
  // a moment later.
  void CloseNotice(bool rearmPointingHint);
};

} // namespace game
