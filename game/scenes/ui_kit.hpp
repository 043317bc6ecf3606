#pragma once
// The game's widget kit: every screen's nodes, pictures, labels and buttons in the 1080 x 1920
// reference layout, each a child object with a RectTransform placed by a ui::Rect and the parts
// it needs. The front end's compositions (game/scenes/front_end_widgets.hpp) are built from it.
#include <string>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/scenes/style.hpp"
#include "game/scenes/ui_rect.hpp"

namespace game::ui_kit {

using engine::vec2;
using engine::vec4;
using style::ButtonKind;
using style::IconKind;
using style::PanelKind;
using ui::Presses;
using ui::Rect;

// A plain positioned node: a group or a place other elements refer to.
engine::SceneObject& Node(engine::SceneObject& parent, std::string name, const Rect& rect);

// Fills its parent: backdrops and overlays.
engine::SceneObject& Stretch(engine::SceneObject& parent, std::string name, vec4 color,
                             Presses presses);

// A picture; most let presses through to what lies below.
engine::Image& Picture(engine::SceneObject& parent, std::string name, const Rect& rect, vec4 color,
                       const engine::Sprite* sprite = nullptr,
                       Presses presses = Presses::PassThrough);

// Words in the colour that reads on a panel of `on` (ink on paper, light on the dark ones).
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize = style::type::kBody,
                    engine::TextAlign align = engine::TextAlign::Center,
                    PanelKind on = PanelKind::Paper);

// Whether a button plays the click itself on every press, or leaves it to what the press does
// (the front end clicks only where a press changes screens).
enum class Click { Heard, LeftToTheAction };

// A button of the style's `kind` with its picture (the press area) and a caption child named
// "Caption" (none for an empty caption).
engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string_view caption,
                           const Rect& rect, ButtonKind kind, Click click = Click::Heard);

engine::Text* CaptionOf(const engine::Button& button);

} // namespace game::ui_kit
