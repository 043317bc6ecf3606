#include "game/scenes/ui_kit.hpp"

#include "game/audio/sound_manager.hpp"

namespace game::ui_kit {

engine::SceneObject& Node(engine::SceneObject& parent, std::string name, vec2 size, vec2 anchor,
                          vec2 offset) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.size = size;
  rt.anchor = anchor;
  rt.offset = offset;
  return o;
}

engine::SceneObject& Stretch(engine::SceneObject& parent, std::string name, vec4 color,
                             bool raycastTarget) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.stretch = true;
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = raycastTarget;
  return o;
}

engine::Image& Picture(engine::SceneObject& parent, std::string name, vec2 size, vec2 anchor,
                       vec2 offset, vec4 color, bool raycastTarget, const engine::Sprite* sprite) {
  engine::SceneObject& o = Node(parent, std::move(name), size, anchor, offset);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = raycastTarget;
  image.sprite = sprite;
  return image;
}

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text, vec2 size,
                    vec2 anchor, vec2 offset, float fontSize, engine::TextAlign align) {
  engine::SceneObject& o = Node(parent, std::move(name), size, anchor, offset);
  auto& label = o.AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.align = align;
  label.color = colors::kText;
  return label;
}

engine::Button& MakeButton(engine::SceneObject& parent, std::string name, std::string_view caption,
                           vec2 size, vec2 anchor, vec2 offset, vec4 color) {
  engine::SceneObject& o = Node(parent, std::move(name), size, anchor, offset);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = true;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  // Every press is heard, whatever the button then does (or cannot do).
  button.onClick.AddPersistentListener([] { PlayButtonSound(); });
  if (!caption.empty()) {
    engine::Text& text = Label(o, "Caption", caption, size, vec2(0.0f), vec2(0.0f),
                               size.y >= 120.0f ? 48.0f : 38.0f);
    text.color = colors::kLightText;
  }
  return button;
}

engine::Text* CaptionOf(const engine::Button& button) {
  engine::SceneObject* c = button.gameObject().FindChild("Caption");
  return c ? c->GetComponent<engine::Text>() : nullptr;
}

} // namespace game::ui_kit
