#pragma once
// How a level run ends on screen: the level-complete screens (the level's number and name, a
// burst of stars that come to rest beside the title, a burst of confetti behind the panel, the
// reward counted up, "Next level" as the main button and a warning on the choice that gives
// the reward up), and the game-over dress of the penalty pop-up (what happened and the
// way on). The pop-ups themselves, their texts and their callbacks are the screen manager's;
// this only fills and animates what the scene added around them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class Confetti;
class UiPopUp;

class LevelEndScreens : public engine::Component {
public:
  // The extras of one level-complete screen (both win screens have them).
  struct WinScreenParts {
    UiPopUp* screen = nullptr;
    engine::Text* title = nullptr;              // "LEVEL 3 COMPLETE"
    engine::Text* name = nullptr;               // the level's name
    engine::Text* forfeit = nullptr;            // under "Play again"; null on a screen without it
    std::vector<engine::SceneObject*> sparkles; // the burst, hidden at rest
    Confetti* confetti = nullptr;               // behind the panel
  };
  // How many of the burst's stars come to rest beside the title, half at each end; the others
  // shoot out past it and go out.
  static constexpr size_t kRestingStars = 6;
  WinScreenParts winScreen;
  WinScreenParts tutorialWinScreen;

  // The game-over dress of the penalty pop-up.
  engine::SceneObject* gameOverDetails = nullptr; // shown only for game over
  engine::Text* gameOverWhat = nullptr;           // what happened
  engine::Text* gameOverWayOn = nullptr;          // what the buttons lead to
  engine::Text* penaltyCaptionOne = nullptr;      // the penalty pop-up's button captions
  engine::Text* penaltyCaptionTwo = nullptr;

  // Fills the screen that just opened for a won level and starts its burst.
  void ShowLevelComplete(const UiPopUp& screen, int levelNumber, std::string_view levelName,
                         std::string_view coins);
  // Dresses the penalty pop-up that just opened with "The game is over".
  void ShowGameOver(int levelNumber, std::string_view levelName, int tileNumber,
                    std::string_view ground);
  // Takes the game-over dress off before the penalty pop-up opens for anything else.
  void HideGameOver();

  void Awake() override;  // remembers the penalty captions the scene gave

  // Where star `i` of `n` rests beside a title box `titleWidth` wide, in the burst's units
  // (the title's centre); a star past the resting ones goes out at its place.
  static engine::vec2 StarRest(size_t i, size_t n, float titleWidth);

private:
  void Burst(const WinScreenParts& parts);
  std::string captionOne_;
  std::string captionTwo_;
};

// "Level 3 · Hillside" (the number alone when the level has no name).
std::string LevelTitle(int levelNumber, std::string_view levelName);
// "Play again gives up your 100 coins".
std::string ForfeitWarning(std::string_view coins);

} // namespace game
