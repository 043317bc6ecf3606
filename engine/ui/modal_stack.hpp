#pragma once
// The open screens that hold the player (engine::Modal, engine/ui/modal.hpp), in the order they
// are drawn: the last is on top. Screens join when their object becomes active and leave when
// it is switched off or destroyed; nothing else writes the stack.
//
//   if (const engine::Modal* top = engine.ui.modals.Top()) ... // the screen a press reaches
#include <span>
#include <vector>

namespace engine {

class Canvas;
class Modal;
class SceneObject;

class ModalStack {
public:
  ModalStack() { open_.reserve(16); }

  // The open screens from the bottom to the top. A screen under a canvas that is switched off
  // is open but not shown (Shown).
  std::span<Modal* const> open() const { return open_; }
  // Whether no open screen shows.
  bool empty() const { return Top() == nullptr; }
  // The top-most screen that shows, or null.
  Modal* Top() const;
  // How many open screens show.
  int ShownCount() const;
  // Whether an open screen shows: no canvas it lies on is switched off.
  static bool Shown(const Modal& modal);

  // Whether `a` is drawn before (under) `b`: root canvases in their drawing order, then the
  // objects' places in the hierarchy (a parent before its children, siblings in their order).
  static bool DrawnBefore(const SceneObject& a, const SceneObject& b,
                          std::span<Canvas* const> canvases);

  // Kept by engine::Modal.
  void Open(Modal& modal, std::span<Canvas* const> canvases);
  void Close(const Modal& modal);

private:
  std::vector<Modal*> open_;
};

} // namespace engine
