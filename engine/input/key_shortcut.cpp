/*
 * An object with no shortcut counts as pressable; NeverPressed alone refuses.
 */
#include "engine/input/key_shortcut.hpp"

namespace engine {

bool KeysMayPress(const SceneObject& object) {
  const auto* s = object.GetComponent<KeyShortcut>();
  return s == nullptr || s->access != KeyAccess::NeverPressed;
}

} // namespace engine
