#pragma once
// The game's emblem for the title and the main menu: a die resting on a wave inside a gold
// ring, painted in code like every other picture.
#include "engine/ui/ui_elements.hpp"

namespace game::scene_art {

class IconPainter;

// The emblem's outer edge, of the picture's half side.
inline constexpr float kLogoRadius = 0.99f;

// Paints the emblem into `painter`'s picture: a disc of radius kLogoRadius round the middle on
// a transparent ground. The painter's frame can shrink it.
void PaintLogo(IconPainter& painter);

// Lives as long as the program, like the sprite catalogue.
const engine::Sprite* LogoSprite();

} // namespace game::scene_art
