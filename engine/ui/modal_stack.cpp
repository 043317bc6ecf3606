#include "engine/ui/modal_stack.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/scene_object.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

namespace {

// The object of the root canvas `o` is drawn with (its top-most ancestor carrying a canvas).
const SceneObject* CanvasRootOf(const SceneObject& o) {
  const SceneObject* root = nullptr;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (p->GetComponent<Canvas>())
      root = p;
  }
  return root;
}

// The place of a root canvas in the drawing order; objects under no canvas come first.
ptrdiff_t CanvasPlace(const SceneObject* root, std::span<Canvas* const> canvases) {
  for (size_t i = 0; i < canvases.size(); ++i) {
    if (&canvases[i]->gameObject() == root)
      return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

int Depth(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    ++depth;
  return depth;
}

size_t PlaceAmongSiblings(const SceneObject& o) {
  const auto& siblings = o.parent()->children();
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &o)
      return i;
  }
  return siblings.size();
}

} // namespace

bool ModalStack::DrawnBefore(const SceneObject& a, const SceneObject& b,
                             std::span<Canvas* const> canvases) {
  if (&a == &b)
    return false;
  const SceneObject* rootA = CanvasRootOf(a);
  const SceneObject* rootB = CanvasRootOf(b);
  if (rootA != rootB)
    return CanvasPlace(rootA, canvases) < CanvasPlace(rootB, canvases);
  const int depthA = Depth(a);
  const int depthB = Depth(b);
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  for (int d = depthA; d > depthB; --d)
    x = x->parent();
  for (int d = depthB; d > depthA; --d)
    y = y->parent();
  if (x == y)
    return depthA < depthB; // an ancestor is drawn before what it holds
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  if (x->parent() == nullptr)
    return false; // two roots under no canvas: no drawing order between them
  return PlaceAmongSiblings(*x) < PlaceAmongSiblings(*y);
}

bool ModalStack::Shown(const Modal& modal) {
  for (const SceneObject* p = &modal.gameObject(); p; p = p->parent()) {
    if (const auto* canvas = p->GetComponent<Canvas>(); canvas && !canvas->enabled())
      return false;
  }
  return true;
}

Modal* ModalStack::Top() const {
  for (size_t i = open_.size(); i-- > 0;) {
    if (Shown(*open_[i]))
      return open_[i];
  }
  return nullptr;
}

int ModalStack::ShownCount() const {
  return static_cast<int>(
      std::count_if(open_.begin(), open_.end(), [](const Modal* m) { return Shown(*m); }));
}

void ModalStack::Open(Modal& modal, std::span<Canvas* const> canvases) {
  if (std::find(open_.begin(), open_.end(), &modal) != open_.end())
    return;
  // A screen opened under one that shows waits beneath it: the stack is the drawing order.
  auto place = std::find_if(open_.begin(), open_.end(), [&](const Modal* other) {
    return DrawnBefore(modal.gameObject(), other->gameObject(), canvases);
  });
  open_.insert(place, &modal);
}

void ModalStack::Close(const Modal& modal) {
  open_.erase(std::remove(open_.begin(), open_.end(), &modal), open_.end());
}

} // namespace engine
