/*
 * Gives each kind of screen its fixed name. The switch has no default case, so a compiler that
 * warns about unhandled enumerators can point out a kind added without a name.
 */
#include "game/ui/game_screen.hpp"

namespace game {

const char* ScreenName(ScreenKind kind) {
  switch (kind) {
  case ScreenKind::Notice:
    return "oneBtnPopUp";
  case ScreenKind::EnergyFinished:
    return "twoBtnPopUp";
  case ScreenKind::Penalty:
    return "punishmentPopup";
  case ScreenKind::LevelWon:
    return "winScreen";
  case ScreenKind::TutorialWon:
    return "tutorialWinScreen";
  case ScreenKind::LeaveQuestion:
    return "warningPopUp";
  case ScreenKind::KeyFound:
    return "keyFoundPopUp";
  case ScreenKind::Hint:
    return "hintPopup";
  case ScreenKind::Store:
    return "StorePanel";
  case ScreenKind::Settings:
    return "SettingScreen";
  case ScreenKind::HintIntroduction:
    return "hint introduction";
  }
  // Reached only by a value outside the enumerators, so the caller still gets printable text.
  return "a screen of no kind";
}

} // namespace game
