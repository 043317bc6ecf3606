/*
 * Searches the scene and the interface for what a key may press, then queues a pointer press and
 * release at that point instead of calling the button itself. The finders only read the engine;
 * the press functions take their result and push the input events. Button searches go through
 * IsPressable, which hit-tests the interface as it is at that moment, so look a target up again
 * for each key rather than keep it.
 */
#include "platform/glfw/key_shortcuts.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace platform::glfw {

namespace {

// A stretched rect counts as covering without being measured. Others may miss each edge by up to
// one pixel, which absorbs rounding: on a 540-wide screen a rect from 0.5 to 539.5 still covers.
bool CoversScreen(const engine::RectTransform& rt, const engine::Engine& engine) {
  if (rt.stretch)
    return true;
  const engine::vec2 c = rt.ScreenCenter();
  const engine::vec2 h = rt.ScreenSize() * 0.5f;
  return c.x - h.x <= 1.0f && c.y - h.y <= 1.0f &&
         c.x + h.x >= static_cast<float>(engine.screenWidth) - 1.0f &&
         c.y + h.y >= static_cast<float>(engine.screenHeight) - 1.0f;
}

// A full-screen element that takes presses: the backdrop of a pop-up.
bool IsModal(const engine::SceneObject& o, const engine::Engine& engine) {
  const auto* rt = o.GetComponent<engine::RectTransform>();
  const auto* image = o.GetComponent<engine::Image>();
  return rt != nullptr && image != nullptr && image->enabled() && image->raycastTarget &&
         CoversScreen(*rt, engine);
}

// Adds a parent before its children and siblings in order, so the last entry is the one on top. An
// inactive object or a disabled canvas hides its whole subtree, so the walk stops there.
void CollectModals(const engine::SceneObject& o, const engine::Engine& engine,
                   std::vector<const engine::SceneObject*>& out) {
  if (!o.activeSelf())
    return;
  if (const auto* canvas = o.GetComponent<engine::Canvas>(); canvas && !canvas->enabled())
    return;
  if (IsModal(o, engine))
    out.push_back(&o);
  for (const auto& child : o.children())
    CollectModals(*child, engine, out);
}

// Which buttons of a pop-up Enter looks for: its default one, or any.
enum class Wanted { Default, Any };

bool IsDefault(const engine::Button& b) {
  const auto* s = b.gameObject().GetComponent<engine::KeyShortcut>();
  return s && s->enabled() && s->pressedByEnter;
}

// Skips the same subtrees as CollectModals, so the two agree on what is open. A modal nested in
// another counts as well: one inside one gives 2.
int CountModals(const engine::SceneObject& o, const engine::Engine& engine) {
  if (!o.activeSelf())
    return 0;
  if (const auto* canvas = o.GetComponent<engine::Canvas>(); canvas && !canvas->enabled())
    return 0;
  int count = IsModal(o, engine) ? 1 : 0;
  for (const auto& child : o.children())
    count += CountModals(*child, engine);
  return count;
}

// Depth first, the object itself before its children, so "first" means hierarchy order and not
// place on the screen. The hit test comes last in the condition, after the cheaper checks have
// ruled out most candidates.
const engine::Button* FirstPressable(const engine::SceneObject& o, const engine::Engine& engine,
                                     Wanted wanted) {
  if (!o.activeSelf())
    return nullptr;
  if (const auto* b = o.GetComponent<engine::Button>();
      b && b->interactable && b->isActiveAndEnabled() && engine::KeysMayPress(b->gameObject()) &&
      (wanted == Wanted::Any || IsDefault(*b)) && IsPressable(engine, *b))
    return b;
  for (const auto& child : o.children()) {
    if (const engine::Button* b = FirstPressable(*child, engine, wanted))
      return b;
  }
  return nullptr;
}

// The pop-up's button Enter presses, among the modal's descendants and then the siblings drawn
// after it (a backdrop drawn first, with the pop-up's panel after it under the same parent).
const engine::Button* PopupButton(const engine::SceneObject& modal, const engine::Engine& engine,
                                  Wanted wanted) {
  if (const engine::Button* b = FirstPressable(modal, engine, wanted))
    return b;
  if (modal.parent() == nullptr)
    return nullptr;
  bool after = false;
  for (const auto& sibling : modal.parent()->children()) {
    if (after) {
      if (const engine::Button* b = FirstPressable(*sibling, engine, wanted))
        return b;
    }
    // Set after the check above, so the modal, already searched, is skipped and the search starts
    // with the next sibling.
    after = after || sibling.get() == &modal;
  }
  return nullptr;
}

} // namespace

// The hit test returns the top-most graphic, which may be a label or icon inside the button, so
// the walk climbs its parents until it meets the button. A graphic outside the button that covers
// its centre leads to the root without a match, and the answer is false.
bool IsPressable(const engine::Engine& engine, const engine::Button& button) {
  const auto* rt = button.gameObject().GetComponent<engine::RectTransform>();
  if (rt == nullptr)
    return false;
  const engine::Graphic* top = engine.ui.HitTest(rt->ScreenCenter());
  for (const engine::SceneObject* g = top ? &top->gameObject() : nullptr; g; g = g->parent()) {
    if (g == &button.gameObject())
      return true;
  }
  return false;
}

std::optional<engine::vec2> SpaceTapPoint(const engine::Engine& engine) {
  const engine::KeyShortcut* shortcut = engine::FindKeyShortcut(
      engine, engine::Key::Space, [](const engine::KeyShortcut&) { return true; });
  const engine::Camera* camera = engine.mainCamera();
  if (shortcut == nullptr || camera == nullptr || !shortcut->gameObject().activeInHierarchy())
    return std::nullopt;
  const engine::SceneObject* target = &shortcut->gameObject();
  const auto* collider = target->GetComponent<engine::BoxCollider>();
  if (collider == nullptr || !collider->enabled() || collider->isTrigger)
    return std::nullopt;
  // The collider's centre is in the object's own space; w = 1 makes the matrix apply its
  // translation too.
  const engine::vec3 world =
      engine::vec3(target->WorldMatrix() * engine::vec4(collider->center, 1.0f));
  const engine::vec3 s = camera->WorldToScreenPoint(world);
  const engine::vec2 p(s);
  // A depth of zero or less means the point is not in front of the camera, where its x and y could
  // still look like a valid place on the screen.
  if (s.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(engine.screenWidth) ||
      p.y > static_cast<float>(engine.screenHeight))
    return std::nullopt;
  if (engine.ui.HitTest(p) != nullptr)
    return std::nullopt;
  return p;
}

// Goes from the top down: canvases from last to first, and in each the modals from last to first.
// Both wanted kinds are tried on one modal before the next, so a plain button on the upper pop-up
// wins over a default button on a lower one. Null when no modal yields a button.
const engine::Button* FirstPopupButton(const engine::Engine& engine) {
  const auto& canvases = engine.ui.canvases();
  std::vector<const engine::SceneObject*> modals;
  // Counts down with an unsigned index: three canvases give 2, 1, 0, and an empty list never
  // enters the loop.
  for (size_t i = canvases.size(); i-- > 0;) {
    const engine::Canvas* canvas = canvases[i];
    if (!engine::UiSystem::IsRootCanvas(*canvas) || !canvas->isActiveAndEnabled())
      continue;
    modals.clear();
    CollectModals(canvas->gameObject(), engine, modals);
    for (size_t m = modals.size(); m-- > 0;) {
      for (const Wanted wanted : {Wanted::Default, Wanted::Any}) {
        if (const engine::Button* b = PopupButton(*modals[m], engine, wanted))
          return b;
      }
    }
  }
  return nullptr;
}

int OpenPopupCount(const engine::Engine& engine) {
  int count = 0;
  for (const engine::Canvas* canvas : engine.ui.canvases()) {
    if (engine::UiSystem::IsRootCanvas(*canvas) && canvas->isActiveAndEnabled())
      count += CountModals(canvas->gameObject(), engine);
  }
  return count;
}

const engine::Button* EscapeButton(const engine::Engine& engine) {
  // Passed into the search as a filter, so a shortcut whose button is covered or disabled is
  // passed over and a later one can still be found.
  const auto usable = [&engine](const engine::KeyShortcut& s) {
    const auto* b = s.gameObject().GetComponent<engine::Button>();
    return b && b->interactable && b->isActiveAndEnabled() && IsPressable(engine, *b);
  };
  const engine::KeyShortcut* s = engine::FindKeyShortcut(engine, engine::Key::Escape, usable);
  return s ? s->gameObject().GetComponent<engine::Button>() : nullptr;
}

void TapAt(engine::Engine& engine, engine::vec2 p) {
  engine.input.PushPointer(engine::PointerEventType::Down, p);
  engine.input.PushPointer(engine::PointerEventType::Up, p);
}

namespace {
bool Press(engine::Engine& engine, const engine::Button* b) {
  if (b == nullptr)
    return false;
  // The RectTransform needs no null check: both finders return only buttons that passed
  // IsPressable, which rejects those without one.
  TapAt(engine, b->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
  return true;
}
} // namespace

bool TapDie(engine::Engine& engine) {
  const auto p = SpaceTapPoint(engine);
  if (p)
    TapAt(engine, *p);
  return p.has_value();
}

bool PressFirstPopupButton(engine::Engine& engine) {
  return Press(engine, FirstPopupButton(engine));
}

bool PressHome(engine::Engine& engine) {
  return Press(engine, EscapeButton(engine));
}

// The key is queued even when no button carries the shortcut; the result tells only whether a
// button press was queued.
bool PressEscape(engine::Engine& engine) {
  engine.input.PushKey(engine::Key::Escape);
  return PressHome(engine);
}

} // namespace platform::glfw
