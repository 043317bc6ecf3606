/*
 * Measures the interface in reference units and switches the rows and placed elements between the
 * tall and wide arrangements. The last choice is remembered, so the per-frame call does nothing
 * until the width crosses kWideFrom.
 */
#include "game/ui/hud_arrangement.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

float HudArrangement::InterfaceWidth(const engine::Engine& engine) {
  const engine::vec2 safe = engine.SafeArea().Size();
  // The tighter axis sets the scale: an area twice as wide for its height as the reference
  // measures twice kReferenceWidth, a narrower one exactly kReferenceWidth.
  const float scale = std::min(safe.x / engine::UiSystem::kReferenceWidth,
                               safe.y / engine::UiSystem::kReferenceHeight);
  return scale > 0.0f ? safe.x / scale : engine::UiSystem::kReferenceWidth;
}

void HudArrangement::Arrange() {
  const Arranged want = InterfaceWidth(engine()) >= kWideFrom ? Arranged::Wide : Arranged::Tall;
  if (want == arranged_)
    return;
  arranged_ = want;
  const bool isWide = want == Arranged::Wide;
  std::vector<engine::RectTransform*> rows{headerRow, statusRow};
  rows.insert(rows.end(), alsoRows.begin(), alsoRows.end());
  for (engine::RectTransform* row : rows) {
    if (row == nullptr)
      continue;
    // Going back to tall leaves size.x at kWideRowWidth; the stretch flag alone undoes the wide
    // row.
    row->stretchWidth = !isWide;
    if (isWide)
      row->size.x = kWideRowWidth;
  }
  for (const Place& p : places) {
    if (p.rect != nullptr)
      p.rect->offset = isWide ? p.wide : p.tall;
  }
  engine().ui.MarkLayoutDirty();
}

} // namespace game
