#pragma once
// The main menu's 3D backdrop: a camera over the sea, a ring of tiles around the die on its
// island, all turning gently (MenuBackdropMotion). The menu's screens are drawn over it.
#include "engine/core/engine.hpp"

namespace game {

void BuildMenuBackdrop(engine::Engine& engine);

} // namespace game
