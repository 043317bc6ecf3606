#pragma once
// What the one-button pop-up may add under its quoted message: a plain line that says what
// the message cannot (the key a clue points at is held already; why no way on works), and the
// way out of an empty energy bar when neither choice of the energy pop-up works now. Every
// opening of the pop-up starts without them; the opener adds what fits.
//
// While the way out shows, Escape (and the browser's back) asks the leave question instead of
// pressing OK; Enter still presses OK, which only closes the notice.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// The line under a notice at an empty bar that neither stars nor an ad can fill now.
inline constexpr std::string_view kWayOutWithStore =
    "Too few stars and no ad to watch. Buy stars with coins, or leave and play the level again.";
inline constexpr std::string_view kWayOutLeaveOnly =
    "Too few stars and coins, and no ad to watch. Leave and play the level again.";
inline constexpr std::string_view kKeyAlreadyHeld = "You already have the key";

class NoticeExtras : public engine::Component {
public:
  engine::Text* note = nullptr;          // the plain line, hidden while empty
  engine::SceneObject* wayOut = nullptr; // the way out's buttons, hidden at rest
  engine::Button* buyStars = nullptr;    // opens the store over the energy pop-up
  engine::Button* leaveLevel = nullptr;  // asks the home confirmation's question
  engine::KeyShortcut* okKeys = nullptr; // the notice's OK: Escape's but while the way out shows
  engine::KeyShortcut* leaveKeys = nullptr;
  float leaveShiftAlone = 0.0f; // how far the leave button moves to stand in the middle alone

  // Takes the line and the way out away: the pop-up opens for something else.
  void Clear();
  void ShowNote(std::string_view text);
  // The way out of an empty bar: the store where the coins buy the stars missing, and leaving.
  void ShowWayOut(bool coinsBuyTheStars);
  bool wayOutShown() const;

private:
  void CentreLeave(bool alone);
  bool leaveCentred_ = false;
};

} // namespace game
