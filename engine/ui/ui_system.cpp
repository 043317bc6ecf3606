#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

void UiSystem::Add(Canvas& c) {
  canvases_.push_back(&c);
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  layoutDirty_ = true;
}

void UiSystem::Remove(Canvas& c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
  // A press under way may belong to the canvas that goes: forget it.
  pressedButton_ = nullptr;
  draggedSlider_ = nullptr;
}

bool UiSystem::IsRootCanvas(const Canvas& c) {
  for (SceneObject* p = c.gameObject().parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>())
      return false;
  }
  return true;
}

void UiSystem::LayoutIfScreenChanged() {
  if (layoutDirty_ || laidOutWidth_ != engine_->screenWidth ||
      laidOutHeight_ != engine_->screenHeight) {
    Layout();
  }
}

void UiSystem::Layout() {
  layoutDirty_ = false;
  laidOutWidth_ = engine_->screenWidth;
  laidOutHeight_ = engine_->screenHeight;
  const float w = static_cast<float>(std::max(1, engine_->screenWidth));
  const float h = static_cast<float>(std::max(1, engine_->screenHeight));
  // Match width and height half and half, so neither a tall nor a wide screen crops.
  scaleFactor_ =
      std::exp(0.5f * std::log(w / kReferenceWidth) + 0.5f * std::log(h / kReferenceHeight));
  const vec2 refSize(w / scaleFactor_, h / scaleFactor_);
  // Root canvases re-sort in case a sort order changed since they were added.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases_) {
    if (!IsRootCanvas(*c))
      continue;
    SceneObject& o = c->gameObject();
    c->scaleFactor = scaleFactor_;
    o.localPosition = vec3(w * 0.5f, h * 0.5f, 0.0f);
    o.localScale = vec3(scaleFactor_, scaleFactor_, 1.0f);
    if (auto* rt = o.GetComponent<RectTransform>())
      rt->size = refSize;
    LayoutChildren(o, refSize);
  }
}

void UiSystem::LayoutChildren(SceneObject& o, vec2 parentSize) {
  for (auto& child : o.children()) {
    vec2 size = parentSize;
    if (auto* rt = child->GetComponent<RectTransform>()) {
      if (rt->stretch)
        rt->size = parentSize;
      const vec3 anchored(rt->anchor * parentSize + rt->offset, 0.0f);
      const vec3 moved = rt->laidOut_ ? child->localPosition - rt->laidOutAt_ : vec3(0.0f);
      child->localPosition = anchored + moved;
      rt->laidOutAt_ = anchored;
      rt->laidOut_ = true;
      size = rt->size;
    }
    LayoutChildren(*child, size);
  }
}

Graphic* UiSystem::HitTestObject(SceneObject& o, vec2 p) const {
  if (!o.activeSelf())
    return nullptr;
  if (auto* c = o.GetComponent<Canvas>(); c && !c->enabled())
    return nullptr;
  auto& kids = o.children();
  for (size_t i = kids.size(); i-- > 0;) {
    if (Graphic* g = HitTestObject(*kids[i], p))
      return g;
  }
  auto& comps = o.components();
  for (size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (!g || !g->enabled() || !g->raycastTarget || g->isDestroyed())
      continue;
    auto* rt = o.GetComponent<RectTransform>();
    if (rt && rt->Contains(p))
      return g;
  }
  return nullptr;
}

Graphic* UiSystem::HitTest(vec2 p) const {
  for (size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i];
    if (!IsRootCanvas(*c) || !c->isActiveAndEnabled())
      continue;
    if (Graphic* g = HitTestObject(c->gameObject(), p))
      return g;
  }
  return nullptr;
}

namespace {
template <class T> T* FindUpwards(SceneObject* o) {
  for (; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>())
      return t;
    if (o->GetComponent<Canvas>())
      break;
  }
  return nullptr;
}
} // namespace

bool UiSystem::PointerDown(vec2 p) {
  Graphic* g = HitTest(p);
  if (!g)
    return false;
  if (auto* b = FindUpwards<Button>(&g->gameObject()); b && b->interactable && b->enabled()) {
    b->pressed_ = true;
    pressedButton_ = b;
  } else if (auto* s = FindUpwards<Slider>(&g->gameObject()); s && s->interactable) {
    draggedSlider_ = s;
    s->SetFromScreenX(p.x);
  }
  return true;
}

void UiSystem::PointerMove(vec2 p) {
  if (draggedSlider_ && draggedSlider_->isActiveAndEnabled())
    draggedSlider_->SetFromScreenX(p.x);
}

void UiSystem::Forget(const Button& b) {
  if (pressedButton_ == &b)
    pressedButton_ = nullptr;
}

void UiSystem::Forget(const Slider& s) {
  if (draggedSlider_ == &s)
    draggedSlider_ = nullptr;
}

void UiSystem::PointerUp(vec2 p) {
  draggedSlider_ = nullptr;
  Button* b = pressedButton_;
  pressedButton_ = nullptr;
  if (!b || b->isDestroyed())
    return;
  b->pressed_ = false;
  // A click needs the release over the same button, still usable.
  if (!b->interactable || !b->isActiveAndEnabled())
    return;
  Graphic* g = HitTest(p);
  if (g && FindUpwards<Button>(&g->gameObject()) == b)
    b->onClick.Invoke();
}

} // namespace engine
