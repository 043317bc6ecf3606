#include "game/scenes/front_end_widgets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game::widgets {

engine::SceneObject& Canvas(engine::Engine& engine, std::string name, int sortOrder) {
  engine::SceneObject& root = engine.CreateObject(std::move(name));
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, const Rect& rect) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  ui::Place(o.AddComponent<engine::RectTransform>(), rect);
  return o;
}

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

engine::Image& Backdrop(engine::SceneObject& parent, std::string name, engine::vec4 color) {
  auto& image = Stretched(parent, std::move(name)).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = true;
  return image;
}

engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    const Rect& rect, float fontSize, engine::vec4 color) {
  auto& label = Element(parent, std::move(name), rect).AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::Button& Button(engine::SceneObject& parent, std::string name, std::string_view caption,
                       const Rect& rect) {
  engine::SceneObject& o = Element(parent, std::move(name), rect);
  auto& image = o.AddComponent<engine::Image>();
  image.color = kButtonColor;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  Label(o, "Label", caption, {.size = rect.size}, 52.0f);
  return button;
}

engine::Slider& Slider(engine::SceneObject& parent, std::string name, const Rect& rect) {
  engine::SceneObject& o = Element(parent, std::move(name), rect);
  o.AddComponent<engine::Image>().color = engine::vec4(0.3f, 0.3f, 0.35f, 1.0f);
  auto& slider = o.AddComponent<engine::Slider>();
  slider.minValue = 0.0f;
  slider.maxValue = 1.0f;
  return slider;
}

} // namespace game::widgets
