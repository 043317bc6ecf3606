#pragma once
// What a window's keys act on, marked on the objects themselves so that the platform needs no
// names: a shortcut for Key::Space on an object with a collider lets the key tap it where it
// shows; one for Key::Escape on a button lets the key press it (a dialog's safe way out, or the
// way home when no dialog covers it). A button marked pressedByEnter is the one Enter presses
// in its open pop-up, before the pop-up's first button. A button marked KeyAccess::NeverPressed
// (one that leaves the game, such as a web link) is passed by when Enter presses a button of an
// open pop-up.
//
//   die.AddComponent<engine::KeyShortcut>().key = engine::Key::Space;
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"

namespace engine {

enum class KeyAccess : uint8_t { Pressable, NeverPressed };

class KeyShortcut : public Component {
public:
  Key key = Key::Count; // the key that taps or presses this object; Count for none
  KeyAccess access = KeyAccess::Pressable;
  bool pressedByEnter = false; // the default button of its pop-up
};

// Whether a key may press the object's button (no KeyShortcut says KeyAccess::NeverPressed).
bool KeysMayPress(const SceneObject& object);

// The first enabled shortcut for `key` on an active object, depth first over the scene's roots
// and then the persistent ones, for which `accept(shortcut)` holds; null when none does.
template <class Accept>
const KeyShortcut* FindKeyShortcut(const Engine& engine, Key key, Accept&& accept);

// ---- implementation ----

namespace detail {
template <class Accept>
const KeyShortcut* FindKeyShortcutUnder(const SceneObject& o, Key key, Accept& accept) {
  if (!o.activeSelf())
    return nullptr;
  if (const auto* s = o.GetComponent<KeyShortcut>();
      s && s->key == key && s->enabled() && accept(*s))
    return s;
  for (const auto& child : o.children()) {
    if (const KeyShortcut* s = FindKeyShortcutUnder(*child, key, accept))
      return s;
  }
  return nullptr;
}
} // namespace detail

template <class Accept>
const KeyShortcut* FindKeyShortcut(const Engine& engine, Key key, Accept&& accept) {
  for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()}) {
    for (const auto& root : *roots) {
      if (const KeyShortcut* s = detail::FindKeyShortcutUnder(*root, key, accept))
        return s;
    }
  }
  return nullptr;
}

} // namespace engine
