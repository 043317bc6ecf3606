#pragma once
// A small game-play screen for the interface tests: one canvas with the heads-up display, the
// six pop-ups (labels, buttons, title pictures, inner panels), the hint objects, a camera, and
// a game controller whose piece stands on a tile. The controller, the piece and the levels
// only hold data here: their objects stay inactive, so no level is set up and no walk runs.
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace ui_test {

// Where the display blocks' configured tweens start and end, to tell "in" from "out".
inline const engine::vec3 kBlockOut{0.0f, 400.0f, 0.0f};
inline const engine::vec3 kBlockIn{0.0f, 0.0f, 0.0f};

struct UiSceneOptions {
  int levelnumber = 4;
  bool withSoundManager = true;
  game::GenericPopTypeEnum winScreenKind = game::GenericPopTypeEnum::REWARD;
};

class UiScene {
public:
  explicit UiScene(UiSceneOptions options = {});
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  testing_support::GameHarness h;
  engine::Engine& engine() { return h.engine(); }

  // The five title pictures every GenericPopUp of the scene uses.
  engine::Sprite rewardSprite{"reward"};
  engine::Sprite punishmentSprite{"punishment"};
  engine::Sprite clueSprite{"clue"};
  engine::Sprite objectiveSprite{"objective"};
  engine::Sprite hintSprite{"hint"};

  engine::SceneObject* canvas = nullptr;
  engine::Camera* camera = nullptr;
  game::GameController* gc = nullptr;
  game::Player* player = nullptr;
  game::Tile* tile = nullptr;
  game::UiManager* ui = nullptr;
  engine::AudioClipPtr rewardClip;

  // The screen point the piece's tile shows at, and the panels' resting point.
  engine::vec2 TileOnScreen() const;
  engine::vec2 DefaultPosOnScreen() const;

  static game::GenericPopUp& Generic(game::UiPopUp& popUp);
  static engine::SceneObject& Panel(game::UiPopUp& popUp);
  static const engine::Sprite* Title(game::UiPopUp& popUp);
  static const std::string& Info(game::UiPopUp& popUp) { return popUp.infoText->text(); }
  static const std::string& CoinsLine(game::UiPopUp& popUp) {
    return popUp.rewardedCoinsText->text();
  }

  // How often the reward sound has played so far.
  int RewardSounds();

private:
  engine::SceneObject& Child(engine::SceneObject& parent, std::string name, bool active = true);
  engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::vec2 anchor,
                               engine::vec2 size, bool active = true);
  engine::Button* MakeButton(engine::SceneObject& parent, std::string name, engine::vec2 anchor);
  engine::Text* MakeLabel(engine::SceneObject& parent, std::string name, engine::vec2 anchor);
  game::UIText* MakeBlock(std::string name, bool withOut);
  template <class PopUp>
  PopUp* MakePopUp(std::string name, game::ScreenKind kind, bool withGeneric,
                   game::GenericPopTypeEnum firstKind);
  void BuildHud();
  void BuildPopUps(const UiSceneOptions& options);
  void BuildHints();
  void BuildBoard(int levelnumber);
  void BuildSound();
};

// Options for the real game-play scene at a level index, with the assets' content unless given.
testing_support::GamePlayOptions GamePlayAt(int levelIndex,
                                            std::optional<game::GameContent> content = {});

} // namespace ui_test
