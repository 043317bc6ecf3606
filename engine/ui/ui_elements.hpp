#pragma once
// The interface model: screen-space canvases laid out in a 1080 x 1920 portrait reference
// resolution scaled to the screen. An element's object is positioned in reference units
// relative to its parent's centre; a canvas's object maps them to screen pixels (y up), so the
// world position of an interface object is its position in screen pixels.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// How an Image shows its sprite: its picture, or a plain rounded panel in the image's colour.
enum class SpriteShape : uint8_t { Picture, Panel };
// A picture keeps its square inside a rectangle of another shape, or covers all of it.
enum class SpriteFit : uint8_t { KeepSquare, Stretch };

struct Sprite {
  Sprite() = default;
  Sprite(std::string spriteName, TexturePtr texture = {},
         SpriteShape spriteShape = SpriteShape::Picture,
         SpriteFit spriteFit = SpriteFit::KeepSquare)
      : name(std::move(spriteName)), picture(std::move(texture)), shape(spriteShape),
        fit(spriteFit) {}

  std::string name;
  TexturePtr picture; // premultiplied colour; drawn tinted by the image's colour
  SpriteShape shape = SpriteShape::Picture;
  SpriteFit fit = SpriteFit::KeepSquare;
};

// Size and anchoring of an interface element. `anchor` is relative to the parent rectangle's
// centre in units of its size (-0.5 = left/bottom edge, 0.5 = right/top edge); `offset` in
// reference units is added to it. Layout writes the object's local position; where code or a
// tween moved the object since the last layout, a new layout (a resized screen, a new canvas)
// keeps that displacement from the anchored place instead of snapping it back.
//
// A root canvas's rectangle is the screen's safe area. An element that reaches the screen's
// edges (every stretched one, and any that asks) grows past the safe area on each side where
// it meets the safe area's edge, so a backdrop or a bar also covers the notch and the rounded
// corners; what it holds still lays out in the part inside the safe area.
class RectTransform : public Component {
public:
  static constexpr uint8_t kTypeTag = 1; // Component::typeTag
  RectTransform() { SetTypeTag(kTypeTag); }
  vec2 size{100.0f, 100.0f};
  vec2 anchor{0.0f, 0.0f};
  vec2 offset{0.0f, 0.0f};
  bool stretch = false;          // fill the parent rectangle (backdrops, overlays)
  bool stretchWidth = false;     // fill the parent's width, keep the height (bars)
  bool reachScreenEdges = false; // as stretched elements do (above)

  // The element's rectangle in screen pixels: centre and full size.
  vec2 ScreenCenter() const;
  vec2 ScreenSize() const;
  bool Contains(vec2 screenPoint) const;

protected:
  void OnAttach() override; // an element added at run time is laid out in the next frame

private:
  friend class UiSystem;
  vec3 laidOutAt_{0.0f};   // the anchored local position the last layout wrote
  vec2 laidOutSize_{0.0f}; // the size it wrote, and the size asked for before it reached out
  vec2 askedSize_{0.0f};
  bool laidOut_ = false;
};

class Canvas : public Component {
public:
  static constexpr uint8_t kTypeTag = 4; // Component::typeTag
  Canvas() { SetTypeTag(kTypeTag); }
  int sortOrder = 0;
  // Set by the layout from the screen size: reference units to pixels.
  float scaleFactor = 1.0f;

protected:
  void OnAttach() override;
  void OnDetach() override;
};

// Something drawn that may take pointer presses.
class Graphic : public Component {
public:
  static constexpr uint8_t kTypeTag = 2; // Component::typeTag
  Graphic() { SetTypeTag(kTypeTag); }
  vec4 color{1.0f};
  bool raycastTarget = true;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
  const Sprite* sprite = nullptr;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool filled = false; // draws only the fraction fillAmount
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v); // kept within 0..1

private:
  float fillAmount_ = 1.0f;
};

enum class TextAlign : uint8_t { Left, Center, Right };

// Rich text subset: <b>, <s>, <color=#RRGGBB>, and <s color=#RRGGBB> (struck in a colour).
struct TextRun {
  std::string text;
  bool bold = false;
  bool strike = false;
  bool hasColor = false;
  vec4 color{1.0f};
};
std::vector<TextRun> ParseRichText(std::string_view text);
std::string StripRichText(std::string_view text);

class Text : public Graphic {
public:
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string_view value); // only rewrites when the value changes
  float fontSize = 48.0f;
  TextAlign align = TextAlign::Center;
  bool richText = true;
  uint32_t version() const { return version_; } // bumps on every change, for renderers

private:
  std::string text_;
  uint32_t version_ = 0;
};

class Button : public Component {
public:
  // A press shows for at least this long, however quick the tap: the button darkens (drawn
  // with its press area shaded) and shrinks to kPressedScale of its size.
  static constexpr double kPressLookSeconds = 0.1;
  static constexpr float kPressedScale = 0.94f;

  bool interactable = true;
  Event<> onClick;
  Graphic* targetGraphic = nullptr; // the press area; the object's Graphic when unset
  // Whether the button looks pressed: held, or pressed less than kPressLookSeconds ago.
  bool isPressed() const { return pressed_ || looksPressed_; }
  // Whether the pointer holds it now.
  bool isHeld() const { return pressed_; }

  void Update() override; // ends the press's look once it has shown long enough

protected:
  void OnDetach() override;  // a button that goes while held is forgotten
  void OnDisable() override; // a button hidden by its own click comes back at its size

private:
  friend class UiSystem;
  void ShowPress();
  void EndPressLook();
  bool pressed_ = false;
  bool looksPressed_ = false;
  double lookUntil_ = 0.0;
  vec3 restScale_{1.0f};
};

class Slider : public Component {
public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  bool interactable = true;

  float value() const { return value_; }
  // Clamps; runs the value-changed listeners when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  // Dragging: the value under a screen x within the slider's rectangle.
  void SetFromScreenX(float x);

protected:
  void OnDetach() override; // a slider that goes while dragged is forgotten

private:
  float Clamp(float v) const;
  float value_ = 0.0f;
};

} // namespace engine
