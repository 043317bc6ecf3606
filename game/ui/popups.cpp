/*
 * Turns a description into an open pop-up: Open fills in the texts, shows the window, starts the
 * fly-in and rewires the buttons to the given actions. Openings are numbered per screen kind, and
 * a handle keeps its number; a pressed button records that number with its role, so a handle can
 * tell its own answer from another opening's. Whether a screen shows is asked of the modal stack.
 * Update then moves the panel in targetPopUp towards defaultPos for as long as it is active.
 */
#include "game/ui/popups.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/tile.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

constexpr float kFlyInStartScale = 0.1f;
constexpr float kFlyInEndScale = 0.9f;
constexpr float kFlyInPerSecond = 5.5f;

size_t Index(ScreenKind kind) {
  return static_cast<size_t>(kind);
}

// The buttons of a pop-up with a message, in their order.
std::array<engine::Button*, 2> ButtonsOf(UiPopUp& popUp) {
  // The pop-ups are held here by their shared base, so the cast finds which kind it is. Missing
  // buttons come back as null, and callers must skip those.
  if (auto* one = dynamic_cast<OneBtnPopup*>(&popUp))
    return {one->btnOne, nullptr};
  if (auto* two = dynamic_cast<TwoBtnPopup*>(&popUp))
    return {two->btnOne, two->btnTwo};
  return {nullptr, nullptr};
}

const PopupChoice* ChoiceFor(const PopupDescription& description, ChoiceRole role) {
  // The first choice with the role wins. The result points into the description's own vector, so
  // it is good only while that lives; Open copies the action out of it.
  for (const PopupChoice& choice : description.choices) {
    if (choice.role == role)
      return &choice;
  }
  return nullptr;
}

} // namespace

// ---- handles ----

bool PopupHandle::isOpen() const {
  // A later opening raises the count, so an older handle reads as closed even while the same
  // window still shows. A default handle has no pop-ups and reads as closed too.
  return popups_ && popups_->openings_[Index(kind_)].count == opening_ && popups_->IsOpen(kind_);
}

std::optional<ChoiceRole> PopupHandle::chosen() const {
  if (!popups_)
    return std::nullopt;
  const auto& o = popups_->openings_[Index(kind_)];
  // A press counts only for the opening it was made in: a handle for opening 3 gives nothing once
  // chosenIn is 4.
  return o.chosenIn == opening_ ? o.chosen : std::nullopt;
}

void PopupHandle::await_suspend(engine::Sequence::Handle h) const {
  // The condition holds its own copy of the handle, so the wait does not need the awaited object
  // to stay alive.
  engine::WaitUntil([handle = *this] { return !handle.isOpen(); }).await_suspend(h);
}

// ---- opening and closing ----

UiPopUp* Popups::PopupOf(ScreenKind kind) const {
  // There is no default label, so a compiler with switch warnings on can point at a new kind that
  // is not listed here.
  switch (kind) {
  case ScreenKind::Notice:
    return oneBtnPopUp;
  case ScreenKind::EnergyFinished:
    return twoBtnPopUp;
  case ScreenKind::Penalty:
    return punishmentPopup;
  case ScreenKind::LevelWon:
    return winScreen;
  case ScreenKind::TutorialWon:
    return tutorialWinScreen;
  case ScreenKind::LeaveQuestion:
    return warningPopUp;
  case ScreenKind::KeyFound:
  case ScreenKind::Hint:
  case ScreenKind::Store:
  case ScreenKind::Settings:
  case ScreenKind::HintIntroduction:
    return nullptr;
  }
  return nullptr;
}

PopupHandle Popups::Open(ScreenKind kind, const PopupDescription& description) {
  UiPopUp* popUp = PopupOf(kind);
  // A kind without a message pop-up gets a default handle, so awaiting it goes on at once and
  // gives no choice.
  if (popUp == nullptr) {
    engine().log.Warning(std::string("Popups::Open: the scene gives no ") + ScreenName(kind) +
                         " for the message \"" + std::string(description.text) +
                         "\"; only the six pop-ups with a message open from a description");
    return {};
  }
  engine::SceneObject& window = popUp->gameObject();
  // The penalty pop-up wears the game-over dress only for game over, which puts it on after.
  if (kind == ScreenKind::Penalty && levelEnd != nullptr)
    levelEnd->HideGameOver();
  // The notice's extras belong to the message they were added to.
  if (kind == ScreenKind::Notice && noticeExtras != nullptr)
    noticeExtras->Clear();

  // The title kind is stored first: the picture follows when the pop-up becomes active.
  auto* generic = window.GetComponent<GenericPopUp>();
  if (description.title != GenericPopTypeEnum::None && generic != nullptr)
    generic->popUpType = description.title;
  popUp->DisplayText(description.text);
  popUp->UpdateCoins(description.coins);
  window.SetActive(true);

  // The notice's panel wins over the penalty pop-up's, whichever was just shown.
  UiPopUp* flying = IsOpen(ScreenKind::Notice)    ? oneBtnPopUp
                    : IsOpen(ScreenKind::Penalty) ? static_cast<UiPopUp*>(punishmentPopup)
                                                  : nullptr;
  // The panel is picked by what is open, not by `kind`; with neither the notice nor the penalty
  // pop-up open, nothing flies.
  if (flying != nullptr) {
    auto* panel = flying->gameObject().GetComponent<GenericPopUp>();
    const Player* player = LivePlayer();
    const Tile* tile = player ? player->currentTile : nullptr;
    // A missing panel or tile costs only the flight: the window is active already, and the buttons
    // are still wired below.
    if (panel == nullptr || panel->infoPopUp == nullptr) {
      engine().log.Warning("Popups::Open: '" + flying->gameObject().name() +
                           "' has no GenericPopUp with an infoPopUp; it opens in place");
    } else if (tile == nullptr) {
      engine().log.Warning("Popups::Open: the piece stands on no tile; '" +
                           flying->gameObject().name() + "' opens in place");
    } else {
      AnimatePopUp(*panel->infoPopUp, tile->gameObject());
    }
  }

  Opening& opening = openings_[Index(kind)];
  // The first opening is number 1, so the resting chosenIn of 0 matches none. A second opening
  // makes it 2, which ends the wait of a handle that holds 1.
  const uint32_t count = ++opening.count;
  for (engine::Button* button : ButtonsOf(*popUp)) {
    if (button == nullptr)
      continue;
    const std::optional<ChoiceRole> role = RoleOf(*button);
    const PopupChoice* choice = role ? ChoiceFor(description, *role) : nullptr;
    // Removal comes before the check for a choice, so a button the description leaves out does not
    // keep the previous opening's action.
    button->onClick.RemoveAllListeners(); // the scene's own bindings stay
    if (choice == nullptr || !choice->action) {
      engine().log.Warning("Pop-up '" + window.name() + "' was opened without a choice for '" +
                           button->gameObject().name() + "' (" +
                           (role ? ChoiceRoleName(*role) : "no role marked") +
                           "); it does only what the scene bound to it");
      continue;
    }
    // The listener copies the action because the description may be gone by the time of the press.
    // It records the role before running the action, since that may close the pop-up or load
    // another scene, and the waiting handle reads the role afterwards.
    button->onClick.AddListener(
        [popups = engine::Ref<Popups>(this), kind, count, role = *role, action = choice->action] {
          if (popups) {
            Opening& o = popups->openings_[Index(kind)];
            o.chosenIn = count;
            o.chosen = role;
          }
          action();
        });
  }
  // The loop above starts from the buttons, this one from the choices: a Reward choice given to a
  // pop-up whose one button is Safe is reported here.
  for (const PopupChoice& choice : description.choices) {
    const auto buttons = ButtonsOf(*popUp);
    const bool fits = std::any_of(buttons.begin(), buttons.end(), [&](engine::Button* b) {
      return b != nullptr && RoleOf(*b) == choice.role;
    });
    if (!fits) {
      engine().log.Warning("Pop-up '" + window.name() + "' has no " + ChoiceRoleName(choice.role) +
                           " button; that choice of \"" + std::string(description.text) +
                           "\" is lost: mark one where the pop-up is built");
    }
  }
  return {this, kind, count};
}

engine::SceneObject* Popups::ScreenOf(ScreenKind kind) const {
  // Kinds with a message are answered here; they reach the switch only when their pointer is
  // unset, and then give null.
  if (UiPopUp* popUp = PopupOf(kind))
    return &popUp->gameObject();
  switch (kind) {
  case ScreenKind::KeyFound:
    return keyFoundPopUp;
  case ScreenKind::Hint:
    return hintPopup;
  case ScreenKind::Store:
    return storePanel;
  case ScreenKind::Settings:
    return SettingScreen;
  case ScreenKind::Notice:
  case ScreenKind::EnergyFinished:
  case ScreenKind::Penalty:
  case ScreenKind::LevelWon:
  case ScreenKind::TutorialWon:
  case ScreenKind::LeaveQuestion:
  case ScreenKind::HintIntroduction:
    return nullptr;
  }
  return nullptr;
}

void Popups::Close(ScreenKind kind) {
  if (engine::SceneObject* screen = ScreenOf(kind)) {
    screen->SetActive(false);
    return;
  }
  // A kind with no object held here, such as the hint introduction, is looked up among the open
  // screens; if it is not open, nothing happens.
  if (const GameScreen* open = OpenScreen(engine(), kind))
    open->gameObject().SetActive(false);
}

bool Popups::IsOpen(ScreenKind kind) const {
  return IsScreenOpen(engine(), kind);
}

PopupWait Popups::Free(ScreenKind kind) {
  // The wait also ends when the pop-ups themselves are gone, so a sequence is not left waiting on
  // a scene that was unloaded.
  return PopupWait(
      [popups = engine::Ref<Popups>(this), kind] { return !popups || !popups->IsOpen(kind); });
}

// ---- the fly-in ----

void Popups::Update() {
  // Each frame covers 5.5 x frame time of what is left, so it eases out.
  if (IsFlying())
    Reposition(*targetPopUp, engine().time.deltaTime * kFlyInPerSecond);
}

bool Popups::IsFlying() const {
  // Reaching the resting place does not clear targetPopUp, so this stays true until the panel or a
  // parent is hidden.
  return targetPopUp != nullptr && targetPopUp->activeInHierarchy();
}

void Popups::AnimatePopUp(engine::SceneObject& obj, engine::SceneObject& Target) {
  engine::Camera* camera = mainCam;
  // Both are checked before anything changes, so a panel that cannot fly is not moved or shrunk by
  // this call.
  if (camera == nullptr || defaultPos == nullptr) {
    engine().log.Warning(std::string("AnimatePopUp: ") +
                         (camera == nullptr ? "mainCam" : "defaultPos") +
                         " is not set in the scene; '" + obj.name() + "' opens in place");
    return;
  }
  targetPopUp = &obj;
  // Interface objects are placed in screen pixels.
  const engine::vec3 spot = camera->WorldToScreenPoint(Target.WorldPosition());
  obj.SetWorldPosition(engine::vec3(spot.x, spot.y, 0.0f));
  obj.localScale = engine::vec3(kFlyInStartScale);
}

void Popups::Reposition(engine::SceneObject& a, float step) {
  // A frame of 0.02 s gives a step of 0.11, which takes the scale from 0.1 to 0.188. Frames longer
  // than about 0.18 s are clamped to 1, so the panel lands exactly instead of overshooting.
  const float t = std::clamp(step, 0.0f, 1.0f);
  const engine::vec3 scale = a.localScale;
  a.localScale = engine::vec3(scale.x + (kFlyInEndScale - scale.x) * t,
                              scale.y + (kFlyInEndScale - scale.y) * t, 0.0f);
  // Without a resting place the panel still grows, but stays where it is.
  if (defaultPos == nullptr)
    return;
  const engine::vec3 from = a.WorldPosition();
  const engine::vec3 to = defaultPos->WorldPosition();
  a.SetWorldPosition(
      engine::vec3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.0f));
}

} // namespace game
