#pragma once
// A screen that holds the player until it closes: a pop-up, a dialog, an advertisement. The
// object that carries the mark is the screen's backdrop, a full-screen element that takes every
// press, so nothing drawn under it can be pressed. While the object is active the screen is on
// the interface's modal stack (`engine.ui.modals`, engine/ui/modal_stack.hpp), kept in drawing
// order: the last one is on top, and it is the screen a press, a key or a screen reader
// reaches. A screen is made of the marked object and, for a backdrop drawn before its panel,
// what is drawn after it under the same parent (VisitScreen).
//
//   backdrop.AddComponent<engine::Modal>();
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Modal : public Component {
protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDetach() override;
};

// Calls `visit(object)` for the objects the screen is made of, in drawing order: the marked
// object, then its later siblings. Stops at the first `visit` that returns true and says so.
template <class Visit> bool VisitScreen(const Modal& modal, Visit&& visit) {
  const SceneObject& marked = modal.gameObject();
  if (visit(marked))
    return true;
  if (marked.parent() == nullptr)
    return false;
  bool after = false;
  for (const auto& sibling : marked.parent()->children()) {
    if (after && visit(static_cast<const SceneObject&>(*sibling)))
      return true;
    after = after || sibling.get() == &marked;
  }
  return false;
}

} // namespace engine
