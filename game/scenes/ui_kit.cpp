/*
 * Creates interface elements as child objects and returns the part a caller is likely to adjust.
 * Node places a child by its rectangle; Picture, Label and MakeButton build on it, while Stretch
 * fills the parent and takes no rectangle. MakeButton adds its caption through Label, and
 * CaptionOf finds that caption again by its child name.
 */
#include "game/scenes/ui_kit.hpp"

#include "game/audio/sound_manager.hpp"

namespace game::ui_kit {

engine::SceneObject& Node(engine::SceneObject& parent, std::string name, const Rect& rect) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  ui::Place(o.AddComponent<engine::RectTransform>(), rect);
  return o;
}

engine::SceneObject& Stretch(engine::SceneObject& parent, std::string name, vec4 color,
                             Presses presses) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.stretch = true;
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = ui::TakesPresses(presses);
  return o;
}

// The sprite pointer is passed on as given, null included; the image is not told who owns it.
engine::Image& Picture(engine::SceneObject& parent, std::string name, const Rect& rect, vec4 color,
                       const engine::Sprite* sprite, Presses presses) {
  engine::SceneObject& o = Node(parent, std::move(name), rect);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = ui::TakesPresses(presses);
  image.sprite = sprite;
  return image;
}

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize, engine::TextAlign align, PanelKind on) {
  engine::SceneObject& o = Node(parent, std::move(name), rect);
  auto& label = o.AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.align = align;
  label.color = style::TextOn(on);
  return label;
}

engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string_view caption,
                           const Rect& rect, ButtonKind kind, Click click) {
  const style::ButtonLook look = style::LookOf(kind);
  engine::SceneObject& o = Node(parent, std::move(name), rect);
  auto& image = o.AddComponent<engine::Image>();
  image.color = look.face;
  image.raycastTarget = true;
  auto& button = o.AddComponent<engine::Button>();
  // The button refers to the image on its own object, so the image has to be added first.
  button.targetGraphic = &image;
  // Every press is heard, whatever the button then does (or cannot do).
  if (click == Click::Heard)
    button.onClick.AddPersistentListener([] { PlayButtonSound(); });
  // An empty caption creates no child at all, and CaptionOf then returns null for this button.
  if (!caption.empty()) {
    engine::Text& text =
        Label(o, "Caption", caption, {.size = rect.size}, style::CaptionSize(rect.size.y));
    // Label was called with its default panel, Paper, and has set ink. Without this line a Primary
    // button would show dark words on green instead of light ones.
    text.color = look.caption;
  }
  return button;
}

engine::Text* CaptionOf(const engine::Button& button) {
  // The lookup depends on the name "Caption" used in MakeButton; the two must change together.
  engine::SceneObject* c = button.gameObject().FindChild("Caption");
  return c ? c->GetComponent<engine::Text>() : nullptr;
}

} // namespace game::ui_kit
