#pragma once
// The front-end screens' compositions (canvases, panels, backdrops, the logo, sliders) on the
// game's widget kit (game/scenes/ui_kit.hpp), whose labels and buttons they use: laid out in
// the 1080 x 1920 reference, each placed by a ui::Rect (the front end hangs everything from
// its parent's centre, so only size and offset are written).
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/scenes/style.hpp"
#include "game/scenes/ui_rect.hpp"

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace game::widgets {

using style::ButtonKind;
using style::PanelKind;
using ui::Presses;
using ui::Rect;

// A root object with a canvas that fills the screen.
engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder);

// An empty element placed by `rect`.
engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Rect& rect);

// An element that fills its parent.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name);

// An image; one that takes presses covers what lies under it.
engine::Image& Image(engine::SceneObject& parent, std::string name, const Rect& rect,
                     engine::vec4 color, Presses presses);

// A panel of the style's `kind` placed by `rect`; one that takes presses covers what lies under.
engine::Image& Panel(engine::SceneObject& parent, std::string name, const Rect& rect,
                     PanelKind kind, Presses presses);

// A full-size image under `parent` that lets presses through.
engine::Image& Fill(engine::SceneObject& parent, std::string name, PanelKind kind);

// A full-size image under `parent` that takes every press: the backdrop of a screen that holds
// the player (engine::Modal) while it shows, with the screen's panel drawn after it.
engine::Image& Backdrop(engine::SceneObject& parent, std::string name, PanelKind kind);

// Words in the colour that reads on a panel of `on`.
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize, PanelKind on = PanelKind::Backdrop);

// The kit's button (ui_kit::MakeButton: caption child "Caption"); its press plays no click of
// its own, the front end's actions do where they change screens.
engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       const Rect& rect, ButtonKind kind);

// The caption of a button made by Button().
engine::Text* CaptionOf(const engine::Button& button);

// The game's title: the emblem over its name, on a plate that keeps them readable over the
// menu's moving board.
engine::SceneObject& Logo(engine::SceneObject& parent, const Rect& rect);

// Escape presses `button`: the safe way out of its screen. `enterToo`: Enter presses it too.
enum class AlsoEnter { No, Yes };
void MarkSafeChoice(engine::Button& button, AlsoEnter enterToo = AlsoEnter::No);

// A horizontal slider from 0 to 1 with a track image that takes presses.
engine::Slider& Slider(engine::SceneObject& parent, std::string name, const Rect& rect);

} // namespace game::widgets
