/*
 * Turns key shortcuts into pointer taps at the place where their object or button is drawn. Lookup
 * and action are kept apart: the const finders read the engine and return a point, a button or
 * nothing, and the functions that act on them queue a Down and an Up in the engine's input. A
 * finder passes over what cannot be used at that moment, so a key with no usable target queues no
 * tap. The results are pointers into the live scene, looked up afresh on each call.
 */
#include "platform/glfw/key_shortcuts.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/screen_description.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace platform::glfw {

namespace {

// Which buttons of a pop-up Enter looks for: its default one, or any.
enum class Wanted { Default, Any };

// A disabled shortcut does not count, so switching the component off makes its button an ordinary
// one that only the Any pass can find.
bool IsDefault(const engine::Button& b) {
  const auto* s = b.gameObject().GetComponent<engine::KeyShortcut>();
  return s && s->enabled() && s->pressedByEnter;
}

// Depth first, an object before its children and the children in order, so "first" means tree
// order, not position on the screen. An inactive object ends the search of its whole subtree.
const engine::Button* FirstPressable(const engine::SceneObject& o, const engine::Engine& engine,
                                     Wanted wanted) {
  if (!o.activeSelf())
    return nullptr;
  if (const auto* b = o.GetComponent<engine::Button>();
      b && b->interactable && b->isActiveAndEnabled() && engine::KeysMayPress(b->gameObject()) &&
      (wanted == Wanted::Any || IsDefault(*b)) && engine::IsPressable(engine, *b))
    return b;
  for (const auto& child : o.children()) {
    if (const engine::Button* b = FirstPressable(*child, engine, wanted))
      return b;
  }
  return nullptr;
}

// The pop-up's button Enter presses, among the objects the screen is made of.
const engine::Button* PopupButton(const engine::Modal& modal, const engine::Engine& engine,
                                  Wanted wanted) {
  const engine::Button* found = nullptr;
  // The callback overwrites found for each object it is given, so the walk has to end as soon as
  // it returns true or a later miss would erase the match.
  engine::VisitScreen(modal, [&](const engine::SceneObject& o) {
    found = FirstPressable(o, engine, wanted);
    return found != nullptr;
  });
  return found;
}

// The first usable button under `o` that carries the Escape shortcut.
const engine::Button* EscapeButtonUnder(const engine::SceneObject& o,
                                        const engine::Engine& engine) {
  // Given to the search as a filter, so a shortcut whose button is disabled or covered is passed
  // over and a later usable one can still be found.
  const auto usable = [&engine](const engine::KeyShortcut& s) {
    const auto* b = s.gameObject().GetComponent<engine::Button>();
    return b && b->interactable && b->isActiveAndEnabled() && engine::IsPressable(engine, *b);
  };
  const engine::KeyShortcut* s =
      engine::detail::FindKeyShortcutUnder(o, engine::Key::Escape, usable);
  return s ? s->gameObject().GetComponent<engine::Button>() : nullptr;
}

} // namespace

bool IsPressable(const engine::Engine& engine, const engine::Button& button) {
  return engine::IsPressable(engine, button);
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
  // The w of 1 makes the matrix's translation apply to the collider's centre, which is in the
  // object's own space.
  const engine::vec3 world =
      engine::vec3(target->WorldMatrix() * engine::vec4(collider->center, 1.0f));
  const engine::vec3 s = camera->WorldToScreenPoint(world);
  const engine::vec2 p(s);
  // A z of zero or less is not in front of the camera, where x and y mean nothing. The edges count
  // as on screen: at a width of 540, x = 540 passes and 540.5 does not.
  if (s.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(engine.screenWidth) ||
      p.y > static_cast<float>(engine.screenHeight))
    return std::nullopt;
  // Any interface element at the point would receive the tap instead of the object.
  if (engine.ui.HitTest(p) != nullptr)
    return std::nullopt;
  return p;
}

const engine::Button* FirstPopupButton(const engine::Engine& engine) {
  const auto open = engine.ui.modals.open();
  // Counts down from the end, the top of the stack: with three open it visits 2, 1, 0. The test
  // comes before the decrement, so an empty stack runs no pass and the unsigned index never wraps
  // inside the body.
  for (size_t m = open.size(); m-- > 0;) {
    if (!engine::ModalStack::Shown(*open[m]))
      continue;
    // The whole pop-up is searched for a default button before any other is accepted, so a default
    // that comes late in the tree still beats an ordinary button ahead of it.
    for (const Wanted wanted : {Wanted::Default, Wanted::Any}) {
      if (const engine::Button* b = PopupButton(*open[m], engine, wanted))
        return b;
    }
  }
  return nullptr;
}

int OpenPopupCount(const engine::Engine& engine) {
  return engine.ui.modals.ShownCount();
}

const engine::Button* EscapeButton(const engine::Engine& engine) {
  // With a pop-up open, its safe way out; with none, the way home wherever it is.
  if (const engine::Modal* top = engine.ui.modals.Top()) {
    const engine::Button* found = nullptr;
    engine::VisitScreen(*top, [&](const engine::SceneObject& o) {
      found = EscapeButtonUnder(o, engine);
      return found != nullptr;
    });
    // Returned even when null: while a pop-up is on top, Escape must not reach the buttons of the
    // scene beneath it.
    return found;
  }
  // Scene roots come before persistent ones, so the scene's own Escape button wins when both have
  // a usable one.
  for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()}) {
    for (const auto& root : *roots) {
      if (const engine::Button* b = EscapeButtonUnder(*root, engine))
        return b;
    }
  }
  return nullptr;
}

// Down must be queued before Up, and both at the same point, so that the pair reads as a tap and
// not a drag.
void TapAt(engine::Engine& engine, engine::vec2 p) {
  engine.input.PushPointer(engine::PointerEventType::Down, p);
  engine.input.PushPointer(engine::PointerEventType::Up, p);
}

namespace {
bool Press(engine::Engine& engine, const engine::Button* b) {
  if (b == nullptr)
    return false;
  TapAt(engine, b->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
  return true;
}
} // namespace

// True when a tap was queued, which says nothing yet about what the game does with it.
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

// The key is queued whether or not a button is found; the result tells only of the button.
bool PressEscape(engine::Engine& engine) {
  engine.input.PushKey(engine::Key::Escape);
  return PressHome(engine);
}

} // namespace platform::glfw
