#pragma once
// Small builders for the front-end screens: canvases, panels, labels and buttons laid out in
// the 1080 x 1920 reference, each positioned by an offset from its parent's centre.
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game::widgets {

inline const engine::vec4 kBackdropColor{0.09f, 0.12f, 0.20f, 1.0f};
inline const engine::vec4 kPanelColor{0.96f, 0.93f, 0.84f, 1.0f};
inline const engine::vec4 kButtonColor{0.93f, 0.55f, 0.16f, 1.0f};
inline const engine::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline const engine::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::vec4 kDarkTextColor{0.15f, 0.12f, 0.10f, 1.0f};

// A root object with a canvas that fills the screen.
engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder);

// An empty element of the given size at `offset` from the parent's centre.
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::vec2 size,
                             engine::vec2 offset);

// An element that fills its parent.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name);

// An image; `catchesTaps` makes it take presses (and so cover what lies under it).
engine::Image& Image(engine::SceneObject& parent, std::string name, engine::vec2 size,
                     engine::vec2 offset, engine::vec4 color, bool catchesTaps);

// A full-size image under `parent` that takes every press: a modal backdrop.
engine::Image& Backdrop(engine::SceneObject& parent, std::string name, engine::vec4 color);

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    engine::vec2 size, engine::vec2 offset, float fontSize,
                    engine::vec4 color = kTextColor);

// A button: an image that takes presses and a centred caption (child "Label").
engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       engine::vec2 size, engine::vec2 offset);

// A horizontal slider from 0 to 1 with a track image that takes presses.
engine::Slider& Slider(engine::SceneObject& parent, std::string name, engine::vec2 size,
                       engine::vec2 offset);

} // namespace game::widgets
