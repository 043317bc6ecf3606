#pragma once
// The game's emblem for the title and the main menu: a die resting on a wave inside a gold
// ring, painted in code like every other picture.
#include "engine/ui/ui_elements.hpp"

namespace game::scene_art {

// Lives as long as the program, like the sprite catalogue.
const engine::Sprite* LogoSprite();

} // namespace game::scene_art
