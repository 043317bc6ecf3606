/*
 * Swaps the title picture only on an exact text match, so the text must be set before activation.
 */
#include "game/ui/message_title.hpp"

#include "game/ui/ui_popup.hpp"

namespace game {

void MessageTitle::OnEnable() {
  if (popUp == nullptr || popUp->infoText == nullptr || title == nullptr ||
      title->popUpTitleImage == nullptr || picture == nullptr)
    return;
  if (popUp->infoText->text() == message)
    title->popUpTitleImage->sprite = picture;
}

} // namespace game
