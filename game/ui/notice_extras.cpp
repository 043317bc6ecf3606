/*
 * Adds a note and a way out to a notice, and moves Escape between the buttons to match. ShowWayOut
 * takes Escape from OK; Clear hides both extras and gives it back.
 */
#include "game/ui/notice_extras.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void NoticeExtras::Clear() {
  if (note) {
    note->SetText("");
    note->gameObject().SetActive(false);
  }
  if (wayOut)
    wayOut->SetActive(false);
  if (okKeys)
    okKeys->key = engine::Key::Escape;
}

void NoticeExtras::ShowNote(std::string_view text) {
  if (!note)
    return;
  note->SetText(text);
  // Empty text hides the label.
  note->gameObject().SetActive(!text.empty());
}

void NoticeExtras::ShowWayOut(bool coinsBuyTheStars) {
  ShowNote(coinsBuyTheStars ? kWayOutWithStore : kWayOutLeaveOnly);
  if (!wayOut)
    return;
  wayOut->SetActive(true);
  if (buyStars)
    buyStars->gameObject().SetActive(coinsBuyTheStars);
  CentreLeave(!coinsBuyTheStars);
  // Escape asks to leave: OK would only bring the same choice back.
  if (okKeys)
    okKeys->key = engine::Key::Count;
  if (leaveKeys)
    leaveKeys->key = engine::Key::Escape;
}

void NoticeExtras::CentreLeave(bool alone) {
  if (!leaveLevel || alone == leaveCentred_)
    return;
  leaveCentred_ = alone;
  // The shift is relative, so the guard above keeps repeated calls from adding up: with a shift of
  // 50, leaving alone adds 50 once, and the store's return takes the same 50 off.
  leaveLevel->gameObject().localPosition.x += alone ? leaveShiftAlone : -leaveShiftAlone;
}

bool NoticeExtras::wayOutShown() const {
  // A way out left active under a hidden parent counts as not shown.
  return wayOut && wayOut->activeInHierarchy();
}

} // namespace game
