#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine {

// The stable sort keeps canvases with equal sort orders in the order they were added.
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
    if (CanvasOf(*p))
      return false;
  }
  return true;
}

// The object's canvas: its first one that is not being destroyed, as GetComponent finds it.
const Canvas* UiSystem::CanvasOf(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (c->typeTag() == Canvas::kTypeTag && !c->isDestroyed())
      return static_cast<const Canvas*>(c.get());
  }
  return nullptr;
}

// Cheap enough to call often: it lays out only when marked dirty or when the width, height or
// insets differ from those of the last layout.
void UiSystem::LayoutIfScreenChanged() {
  if (layoutDirty_ || laidOutWidth_ != engine_->screenWidth ||
      laidOutHeight_ != engine_->screenHeight || !(laidOutInsets_ == engine_->safeAreaInsets)) {
    Layout();
  }
}

void UiSystem::Layout() {
  ++layoutCount_;
  layoutDirty_ = false;
  laidOutWidth_ = engine_->screenWidth;
  laidOutHeight_ = engine_->screenHeight;
  laidOutInsets_ = engine_->safeAreaInsets;
  safeArea_ = engine_->SafeArea();
  const vec2 safe = safeArea_.Size();
  // The smaller ratio makes the whole reference column fit. A safe area of 540 x 1200 gives 0.5
  // and 0.625, so the scale is 0.5 and the canvas measures 1080 x 2400 units, with the spare 480
  // units in height.
  scaleFactor_ = std::min(safe.x / kReferenceWidth, safe.y / kReferenceHeight);
  const vec2 refSize = safe / scaleFactor_;
  // Root canvases re-sort in case a sort order changed since they were added.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases_) {
    if (!IsRootCanvas(*c))
      continue;
    SceneObject& o = c->gameObject();
    c->scaleFactor = scaleFactor_;
    // With the root centred on the safe area and scaled to pixels, everything below it can work in
    // reference units around (0, 0).
    o.localPosition = vec3(safeArea_.Center(), 0.0f);
    o.localScale = vec3(scaleFactor_, scaleFactor_, 1.0f);
    if (auto* rt = o.GetComponent<RectTransform>())
      rt->size = refSize;
    LayoutChildren(o, {vec2(0.0f), refSize});
  }
}

void UiSystem::LayoutChildren(SceneObject& o, Frame frame) {
  for (auto& child : o.children()) {
    // A child without a RectTransform passes its parent's frame on unchanged.
    Frame inner = frame;
    if (auto* rt = child->GetComponent<RectTransform>()) {
      // A size the last layout grew past the safe area is asked for again as it was; one that
      // code set since then is kept.
      if (rt->laidOut_ && rt->size == rt->laidOutSize_)
        rt->size = rt->askedSize_;
      if (rt->stretch)
        rt->size = frame.size;
      else if (rt->stretchWidth)
        rt->size.x = frame.size.x;
      rt->askedSize_ = rt->size;
      const vec3 anchored(frame.center + rt->anchor * frame.size + rt->offset, 0.0f);
      // How far code or a tween has moved the object since the last layout. If it was placed at y
      // = 100 and now stands at 130, a new anchored place of 200 puts it at 230.
      const vec3 moved = rt->laidOut_ ? child->localPosition - rt->laidOutAt_ : vec3(0.0f);
      child->localPosition = anchored + moved;
      inner = {vec2(0.0f), rt->size};
      if (rt->stretch || rt->reachScreenEdges)
        inner = ReachScreenEdges(o, *child, *rt);
      // Taking off only `moved` leaves the shift from growing to the screen edge in the stored
      // place, so the next layout does not mistake that shift for a displacement.
      rt->laidOutAt_ = child->localPosition - moved;
      rt->laidOutSize_ = rt->size;
      rt->laidOut_ = true;
    }
    LayoutChildren(*child, inner);
  }
}

// Grows the element, as laid out, to the screen's edge on each side where it meets the safe
// area's edge; its children keep the rectangle it had.
UiSystem::Frame UiSystem::ReachScreenEdges(SceneObject& parent, SceneObject& child,
                                           RectTransform& rt) {
  const Frame kept{vec2(0.0f), rt.size};
  const vec2 parentScale = glm::abs(vec2(parent.LossyScale()));
  const vec2 ownScale = parentScale * glm::abs(vec2(child.localScale));
  // A scale near zero cannot be divided by below, so such an element keeps its size.
  if (ownScale.x < 1e-6f || ownScale.y < 1e-6f)
    return kept;
  const vec2 centre = vec2(parent.WorldPosition()) + parentScale * vec2(child.localPosition);
  const vec2 half = ownScale * rt.size * 0.5f;
  vec2 lo = centre - half;
  vec2 hi = centre + half;
  // Tolerance for rounding in the conversion from units to pixels; an edge further away is taken
  // as deliberately inset and stays.
  constexpr float kTouching = 0.5f; // pixels
  const ScreenRect& safe = safeArea_;
  const vec2 screen(static_cast<float>(std::max(1, engine_->screenWidth)),
                    static_cast<float>(std::max(1, engine_->screenHeight)));
  if (std::abs(lo.x - safe.min.x) <= kTouching)
    lo.x = std::min(lo.x, 0.0f);
  if (std::abs(lo.y - safe.min.y) <= kTouching)
    lo.y = std::min(lo.y, 0.0f);
  if (std::abs(hi.x - safe.max.x) <= kTouching)
    hi.x = std::max(hi.x, screen.x);
  if (std::abs(hi.y - safe.max.y) <= kTouching)
    hi.y = std::max(hi.y, screen.y);
  const vec2 grownCentre = (lo + hi) * 0.5f;
  if (lo == centre - half && hi == centre + half)
    return kept;
  // Size is in the element's own units but position is in the parent's, hence the two different
  // divisors.
  rt.size = (hi - lo) / ownScale;
  child.localPosition += vec3((grownCentre - centre) / parentScale, 0.0f);
  return {(centre - grownCentre) / ownScale, kept.size};
}

Graphic* UiSystem::HitTestObject(SceneObject& o, vec2 p) const {
  if (!o.activeSelf())
    return nullptr;
  if (const Canvas* canvas = CanvasOf(o); canvas && !canvas->enabled())
    return nullptr; // a switched-off canvas hides its subtree
  auto& kids = o.children();
  for (size_t i = kids.size(); i-- > 0;) {
    if (Graphic* g = HitTestObject(*kids[i], p))
      return g;
  }
  auto& comps = o.components();
  for (size_t i = comps.size(); i-- > 0;) {
    Component* c = comps[i].get();
    if (c->typeTag() != Graphic::kTypeTag)
      continue;
    auto* g = static_cast<Graphic*>(c);
    if (!g->enabled() || !g->raycastTarget || g->isDestroyed())
      continue;
    const RectTransform* rt = RectOf(o);
    if (rt && rt->Contains(p))
      return g;
  }
  return nullptr;
}

// The object's first rectangle that is not being destroyed, as GetComponent finds it.
const RectTransform* UiSystem::RectOf(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (c->typeTag() == RectTransform::kTypeTag && !c->isDestroyed())
      return static_cast<const RectTransform*>(c.get());
  }
  return nullptr;
}

// NOTE: nothing moves while a hit test walks the interface, so it reads the world transforms
// in one round (see Engine::transformRound): a parent shared by many rectangles is checked once.
Graphic* UiSystem::HitTest(vec2 p) const {
  const bool ownRound = engine_->transformRound() == 0;
  if (ownRound)
    engine_->BeginTransformRound();
  Graphic* hit = nullptr;
  for (size_t i = canvases_.size(); i-- > 0 && !hit;) {
    Canvas* c = canvases_[i];
    if (!IsRootCanvas(*c) || !c->isActiveAndEnabled())
      continue;
    hit = HitTestObject(c->gameObject(), p);
  }
  if (ownRound)
    engine_->EndTransformRound();
  return hit;
}

namespace {
// Finds the control that owns a hit graphic, such as the button around a label. The object itself
// is checked first, and the climb ends at the nearest canvas, after that canvas's own object has
// been checked.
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
    b->ShowPress();
    pressedButton_ = b;
  } else if (auto* s = FindUpwards<Slider>(&g->gameObject()); s && s->interactable) {
    draggedSlider_ = s;
    s->SetFromScreenX(p.x);
  }
  return true;
}

// Only x matters, so a drag goes on when the pointer leaves the slider's rectangle.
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
  // Both pointers are cleared before the click runs, so listeners that remove the button or its
  // canvas find no press still under way. Nothing touches the button after the listeners have run.
  pressedButton_ = nullptr;
  if (!b || b->isDestroyed())
    return;
  b->pressed_ = false;
  // A click needs the release over the same button, still usable.
  if (!b->interactable || !b->isActiveAndEnabled())
    return;
  // The release is hit tested afresh: sliding off the button cancels the click, while moving from
  // its label to its background does not.
  Graphic* g = HitTest(p);
  if (g && FindUpwards<Button>(&g->gameObject()) == b)
    b->onClick.Invoke();
}

} // namespace engine
