#pragma once
// The pop-ups part of the screen manager: the screens that hold the player (the six pop-ups
// with a message, the hint pop-up, the key-found panel, the store, the settings), opening a
// pop-up from its description and closing it, waiting for one to close, and the fly-in of a
// panel from the screen spot of the piece's tile.
//
// Which screens are open is the interface's modal stack (game/ui/modal_stack.hpp); nothing here
// counts or flags it. A panel flies in for as long as it shows.
//
//   PopupHandle objective = popups.Open(ScreenKind::Notice, {...});
//   std::optional<ChoiceRole> chosen = co_await objective; // once it has closed
//   co_await popups.Free(ScreenKind::Notice);              // no notice open any more
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/sequence.hpp"
#include "engine/render/camera.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/popup_description.hpp"

namespace game {

class LevelEndScreens;
class NoticeExtras;
class OneBtnPopup;
class Popups;
class TwoBtnPopup;
class UiPopUp;

// Waits while a condition of the pop-ups holds; goes on at once when it does not hold already.
class PopupWait {
public:
  explicit PopupWait(std::function<bool()> done) : done_(std::move(done)) {}
  bool await_ready() const { return done_(); }
  void await_suspend(engine::Sequence::Handle h) { engine::WaitUntil(done_).await_suspend(h); }
  void await_resume() const noexcept {}

private:
  std::function<bool()> done_;
};

// One opening of a pop-up. Awaited, it ends once that opening has closed (or the pop-up opened
// again for another message, or its scene went) and gives the role of the choice pressed last
// while it showed, if any.
class PopupHandle {
public:
  PopupHandle() = default;
  PopupHandle(Popups* popups, ScreenKind kind, uint32_t opening)
      : popups_(popups), kind_(kind), opening_(opening) {}

  bool isOpen() const;
  std::optional<ChoiceRole> chosen() const;

  bool await_ready() const { return !isOpen(); }
  void await_suspend(engine::Sequence::Handle h) const;
  std::optional<ChoiceRole> await_resume() const { return chosen(); }

private:
  engine::Ref<Popups> popups_;
  ScreenKind kind_ = ScreenKind::Notice;
  uint32_t opening_ = 0;
};

class Popups : public engine::Component {
public:
  // ---- the screens (scene) ----
  OneBtnPopup* oneBtnPopUp = nullptr;     // Notice: rewards, clues, the key, notices
  TwoBtnPopup* twoBtnPopUp = nullptr;     // EnergyFinished
  TwoBtnPopup* punishmentPopup = nullptr; // Penalty
  TwoBtnPopup* winScreen = nullptr;       // LevelWon
  OneBtnPopup* tutorialWinScreen = nullptr;
  TwoBtnPopup* warningPopUp = nullptr; // LeaveQuestion
  engine::SceneObject* hintPopup = nullptr;
  engine::SceneObject* keyFoundPopUp = nullptr;
  engine::SceneObject* storePanel = nullptr;
  engine::SceneObject* SettingScreen = nullptr;
  LevelEndScreens* levelEnd = nullptr;  // the dress of the win screens and of game over
  NoticeExtras* noticeExtras = nullptr; // the line and the way out under the notice's message

  // ---- the fly-in (scene) ----
  engine::Camera* mainCam = nullptr;
  engine::SceneObject* defaultPos = nullptr; // where a panel comes to rest
  engine::SceneObject* targetPopUp = nullptr;

  void Update() override; // the fly-in

  // The pop-up of `kind` that carries a message (the six), or null.
  UiPopUp* PopupOf(ScreenKind kind) const;
  // Shows the pop-up of `kind` as `description` says and hands each choice's action to the
  // button of its role: a button runs only the action of the latest opening. The panel of the
  // notice (or else of an open penalty pop-up) flies in from the piece's tile.
  PopupHandle Open(ScreenKind kind, const PopupDescription& description);
  // The object of the screen of `kind` that this part holds, or null (the hint introduction's
  // is the screen manager's).
  engine::SceneObject* ScreenOf(ScreenKind kind) const;
  // Hides the screen of `kind`.
  void Close(ScreenKind kind);
  bool IsOpen(ScreenKind kind) const;
  // Goes on once no screen of `kind` is open: at once when none is.
  [[nodiscard]] PopupWait Free(ScreenKind kind);

  // Whether a panel is flying in now.
  bool IsFlying() const;
  void AnimatePopUp(engine::SceneObject& obj, engine::SceneObject& Target);
  void Reposition(engine::SceneObject& a, float step);

private:
  friend class PopupHandle;
  struct Opening {
    uint32_t count = 0; // openings so far; the latest is the one showing
    uint32_t chosenIn = 0;
    std::optional<ChoiceRole> chosen;
  };
  std::array<Opening, kScreenKinds> openings_{};
};

} // namespace game
