#pragma once
// The game-play scene's screens that hold the player (the pop-ups, the store, the settings, the
// hint introduction): each is marked on its backdrop with what kind of screen it is, and that
// mark is what puts it on the interface's modal stack (engine::Modal) while it shows. The game
// reads the stack through game/ui/modal_stack.hpp.
#include <cstddef>
#include <cstdint>

#include "engine/ui/modal.hpp"

namespace game {

enum class ScreenKind : uint8_t {
  Notice,           // the one-button pop-up: rewards, clues, the key, notices, the objective
  EnergyFinished,   // the energy bar ran out: pay stars or watch an advertisement
  Penalty,          // a penalty an advertisement can skip
  LevelWon,         // the win screen from the second level on
  TutorialWon,      // the win screen of a level that ends without an advertisement
  LeaveQuestion,    // the home confirmation
  KeyFound,         // the key-found panel
  Hint,             // the hint pop-up
  Store,            // the store
  Settings,         // the settings screen
  HintIntroduction, // the level's hint lesson: a dimmed board and the free hint's button
};
inline constexpr size_t kScreenKinds = static_cast<size_t>(ScreenKind::HintIntroduction) + 1;

// The screen's name in transcripts, the bot's presses and the chaos player's findings
// ("oneBtnPopUp", "winScreen", ...).
const char* ScreenName(ScreenKind kind);

class GameScreen : public engine::Modal {
public:
  ScreenKind kind = ScreenKind::Notice;
};

} // namespace game
