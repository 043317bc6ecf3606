#pragma once
// The pictures of the interface and of the board, painted in code by name: the scene names a
// picture through a Sprite ("star", "title_reward", ...) and the renderer finds it here.
#include <span>
#include <string_view>

#include "platform/gl/icon_painter.hpp"

namespace platform::gl {

// Every picture this file can paint.
std::span<const std::string_view> IconNames();

// Paints the named picture into the painter's cell; false for a name it does not know.
bool PaintIcon(std::string_view name, IconPainter& painter);

// Sprites that are plain panels: drawn as rounded rectangles in the image's colour.
bool IsPanelSprite(std::string_view name);

// Pictures keep their square shape inside a rectangle of another shape, except overlays that
// are meant to cover the whole rectangle ("frost").
bool FillsItsRectangle(std::string_view name);

} // namespace platform::gl
