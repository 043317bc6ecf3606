#pragma once
// Small helpers for laying out the game-play interface in the 1080 x 1920 reference layout: each
// makes a child object with a RectTransform placed by a ui::Rect and the parts it needs.
#include <string>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/scenes/ui_rect.hpp"

namespace game::ui_kit {

using engine::vec2;
using engine::vec4;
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

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize = 48.0f,
                    engine::TextAlign align = engine::TextAlign::Center);

// A button with its picture (the press area) and a caption child named "Caption".
engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string_view caption,
                           const Rect& rect, vec4 color);

engine::Text* CaptionOf(const engine::Button& button);

// The palette of the interface.
namespace colors {
inline constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr vec4 kPanel{0.98f, 0.94f, 0.84f, 1.0f};
inline constexpr vec4 kBar{0.16f, 0.22f, 0.34f, 0.92f};
inline constexpr vec4 kButton{0.20f, 0.62f, 0.30f, 1.0f};
inline constexpr vec4 kButtonAlt{0.86f, 0.46f, 0.16f, 1.0f};
inline constexpr vec4 kButtonBlue{0.20f, 0.45f, 0.80f, 1.0f};
inline constexpr vec4 kText{0.15f, 0.12f, 0.10f, 1.0f};
inline constexpr vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr vec4 kGold{1.0f, 0.80f, 0.20f, 1.0f};
inline constexpr vec4 kEnergy{0.30f, 0.85f, 0.95f, 1.0f};
inline constexpr vec4 kFrost{0.70f, 0.90f, 1.0f, 0.45f};
inline constexpr vec4 kWarningText{0.62f, 0.10f, 0.08f, 1.0f}; // what a choice gives up
} // namespace colors

} // namespace game::ui_kit
