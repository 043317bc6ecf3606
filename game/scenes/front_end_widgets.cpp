#include "game/scenes/front_end_widgets.hpp"

namespace game::widgets {

engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder) {
  engine::SceneObject& root = engine.CreateObject(std::move(name));
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::vec2 size,
                             engine::vec2 offset) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.size = size;
  rt.offset = offset;
  return o;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<engine::RectTransform>().stretch = true;
  return o;
}

engine::Image& Image(engine::SceneObject& parent, std::string name, engine::vec2 size,
                     engine::vec2 offset, engine::vec4 color, bool catchesTaps) {
  auto& image = Element(parent, std::move(name), size, offset).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = catchesTaps;
  return image;
}

engine::Image& Backdrop(engine::SceneObject& parent, std::string name, engine::vec4 color) {
  auto& image = Stretched(parent, std::move(name)).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = true;
  return image;
}

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    engine::vec2 size, engine::vec2 offset, float fontSize, engine::vec4 color) {
  auto& label = Element(parent, std::move(name), size, offset).AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       engine::vec2 size, engine::vec2 offset) {
  engine::SceneObject& o = Element(parent, std::move(name), size, offset);
  auto& image = o.AddComponent<engine::Image>();
  image.color = kButtonColor;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  Label(o, "Label", caption, size, engine::vec2(0.0f), 52.0f);
  return button;
}

engine::Slider& Slider(engine::SceneObject& parent, std::string name, engine::vec2 size,
                       engine::vec2 offset) {
  engine::SceneObject& o = Element(parent, std::move(name), size, offset);
  o.AddComponent<engine::Image>().color = engine::vec4(0.3f, 0.3f, 0.35f, 1.0f);
  auto& slider = o.AddComponent<engine::Slider>();
  slider.minValue = 0.0f;
  slider.maxValue = 1.0f;
  return slider;
}

} // namespace game::widgets
