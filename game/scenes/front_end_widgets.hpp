#pragma once
// Small builders for the front-end screens: canvases, panels, labels and buttons laid out in
// the 1080 x 1920 reference, each placed by a ui::Rect (the front end hangs everything from
// its parent's centre, so only size and offset are written).
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/scenes/ui_rect.hpp"

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace game::widgets {

using ui::Presses;
using ui::Rect;

inline const engine::vec4 kBackdropColor{0.09f, 0.12f, 0.20f, 1.0f};
inline const engine::vec4 kPanelColor{0.96f, 0.93f, 0.84f, 1.0f};
inline const engine::vec4 kButtonColor{0.93f, 0.55f, 0.16f, 1.0f};
inline const engine::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline const engine::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::vec4 kDarkTextColor{0.15f, 0.12f, 0.10f, 1.0f};

// A root object with a canvas that fills the screen.
engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder);

// An empty element placed by `rect`.
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Rect& rect);

// An element that fills its parent.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name);

// An image; one that takes presses covers what lies under it.
engine::Image& Image(engine::SceneObject& parent, std::string name, const Rect& rect,
                     engine::vec4 color, Presses presses);

// A full-size image under `parent` that takes every press: a modal backdrop.
engine::Image& Backdrop(engine::SceneObject& parent, std::string name, engine::vec4 color);

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize, engine::vec4 color = kTextColor);

// A button: an image that takes presses and a centred caption (child "Label").
engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       const Rect& rect);

// A horizontal slider from 0 to 1 with a track image that takes presses.
engine::Slider& Slider(engine::SceneObject& parent, std::string name, const Rect& rect);

} // namespace game::widgets
