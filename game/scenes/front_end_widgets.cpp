/*
 * Builds the front end's screens out of small factory functions, each of which adds one object
 * under a parent and returns a reference, so callers can go on setting it up. A screen starts from
 * a root canvas. Images, panels and sliders are placed through Element, while Fill and Backdrop go
 * through Stretched and take their parent's size. Labels and buttons are handed on to ui_kit, so
 * their look and behaviour are decided there.
 */
#include "game/scenes/front_end_widgets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

#include "engine/input/key_shortcut.hpp"
#include "engine/ui/modal.hpp"
#include "game/scenes/art/logo_art.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"

namespace game::widgets {

engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder) {
  engine::SceneObject& root = engine.CreateObject(std::move(name));
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Rect& rect) {
  return ui_kit::Node(parent, std::move(name), rect);
}

// Takes no Rect, since the stretch flag makes the element follow its parent's size.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<engine::RectTransform>().stretch = true;
  return o;
}

engine::Image& Image(engine::SceneObject& parent, std::string name, const Rect& rect,
                     engine::vec4 color, Presses presses) {
  auto& image = Element(parent, std::move(name), rect).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = ui::TakesPresses(presses);
  return image;
}

engine::Image& Panel(engine::SceneObject& parent, std::string name, const Rect& rect,
                     PanelKind kind, Presses presses) {
  engine::Image& image = Image(parent, std::move(name), rect, style::ColorOf(kind), presses);
  // The sprite gives the panel its shape and the colour set by Image stays on it, so the kind
  // still decides the look.
  image.sprite = scene_art::SpriteNamed("panel");
  return image;
}

engine::Image& Fill(engine::SceneObject& parent, std::string name, PanelKind kind) {
  auto& image = Stretched(parent, std::move(name)).AddComponent<engine::Image>();
  image.color = style::ColorOf(kind);
  image.raycastTarget = false;
  return image;
}

engine::Image& Backdrop(engine::SceneObject& parent, std::string name, PanelKind kind) {
  engine::Image& image = Fill(parent, std::move(name), kind);
  // Turns presses back on after Fill has switched them off; without this line they would reach
  // whatever lies under the backdrop.
  image.raycastTarget = true;
  image.gameObject().AddComponent<engine::Modal>();
  return image;
}

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize, PanelKind on) {
  return ui_kit::Label(parent, std::move(name), text, rect, fontSize, engine::TextAlign::Center,
                       on);
}

engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       const Rect& rect, ButtonKind kind) {
  return ui_kit::MakeButton(parent, std::move(name), caption, rect, kind,
                            ui_kit::Click::LeftToTheAction);
}

engine::Text* CaptionOf(const engine::Button& button) {
  return ui_kit::CaptionOf(button);
}

engine::SceneObject& Logo(engine::SceneObject& parent, const Rect& rect) {
  engine::SceneObject& plate =
      Panel(parent, "Logo", rect, PanelKind::Plate, Presses::PassThrough).gameObject();
  // Sizes come from the plate's height, measured from its centre. At height 200 the emblem is 124
  // square and spans -28 to 96, and the name's box is 60 high and spans -94 to -34, so they stay 6
  // apart inside the plate.
  const float emblem = rect.size.y * 0.62f;
  Image(plate, "LogoEmblem", {.size = {emblem, emblem}, .offset = {0, rect.size.y * 0.17f}},
        style::palette::kUntinted, Presses::PassThrough)
      .sprite = scene_art::LogoSprite();
  // Leaves 20 units free at each side, so the plate must be wider than 40. Gold then replaces the
  // colour Label chose for a plate.
  Label(plate, "LogoName", "TAVLON",
        {.size = {rect.size.x - 40.0f, rect.size.y * 0.3f}, .offset = {0, -rect.size.y * 0.32f}},
        style::type::kLogo * 0.8f, PanelKind::Plate)
      .color = style::palette::kGold;
  return plate;
}

// Adds a new KeyShortcut on each call, so call it once per button.
void MarkSafeChoice(engine::Button& button, AlsoEnter enterToo) {
  auto& keys = button.gameObject().AddComponent<engine::KeyShortcut>();
  keys.key = engine::Key::Escape;
  keys.pressedByEnter = enterToo == AlsoEnter::Yes;
}

engine::Slider& Slider(engine::SceneObject& parent, std::string name, const Rect& rect) {
  engine::SceneObject& o = Element(parent, std::move(name), rect);
  o.AddComponent<engine::Image>().color = style::palette::kTrack;
  auto& slider = o.AddComponent<engine::Slider>();
  // Only the range is set here; the caller sets the starting value.
  slider.minValue = 0.0f;
  slider.maxValue = 1.0f;
  return slider;
}

} // namespace game::widgets
