#pragma once
// Lays the canvases out on the screen, finds the interface element under the pointer, and
// turns presses and releases into button clicks and slider drags.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/modal_stack.hpp"
#include "engine/ui/safe_area.hpp"

namespace engine {

class Button;
class Canvas;
class Engine;
class Graphic;
class SceneObject;
class RectTransform;
class Slider;

class UiSystem {
public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  explicit UiSystem(Engine& engine) : engine_(&engine) { canvases_.reserve(32); }

  // The top-most element that takes pointer presses at this screen point, or null.
  Graphic* HitTest(vec2 screenPoint) const;
  bool IsOverElement(vec2 screenPoint) const { return HitTest(screenPoint) != nullptr; }

  // Pointer routing (frame step 2). PointerDown returns true when the interface took it.
  bool PointerDown(vec2 p);
  void PointerMove(vec2 p);
  void PointerUp(vec2 p);
  // A button or slider that leaves the scene stops being the one pressed or dragged.
  void Forget(const Button& b);
  void Forget(const Slider& s);

  // Lays every root canvas out in the safe area. The reference column (1080 x 1920) always
  // fits it whole: on a phone taller than 9:16 its width, the screen's short side, sets the
  // scale; on a squarer or a landscape screen its height does. The room left over goes to the
  // edges the elements anchor to.
  void Layout();
  void LayoutIfScreenChanged();
  void MarkLayoutDirty() { layoutDirty_ = true; }
  float scaleFactor() const { return scaleFactor_; }
  // The safe area the last layout used, in screen pixels.
  const ScreenRect& safeArea() const { return safeArea_; }
  // Counts the layouts so far: what depends on where the interface lies can tell it moved.
  uint64_t layoutCount() const { return layoutCount_; }

  // Root canvases in drawing order (lowest sort order first).
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void Add(Canvas& c);
  void Remove(Canvas& c);
  static bool IsRootCanvas(const Canvas& c);

  // The open screens that hold the player, in drawing order (engine::Modal).
  ModalStack modals;

private:
  // Where an element's children lay out: a rectangle in its own units.
  struct Frame {
    vec2 center{0.0f};
    vec2 size{0.0f};
  };
  void LayoutChildren(SceneObject& o, Frame frame);
  Frame ReachScreenEdges(SceneObject& parent, SceneObject& child, RectTransform& rt);
  Graphic* HitTestObject(SceneObject& o, vec2 p) const;
  static const RectTransform* RectOf(const SceneObject& o);
  static const Canvas* CanvasOf(const SceneObject& o);

  Engine* engine_;
  std::vector<Canvas*> canvases_;
  Button* pressedButton_ = nullptr;
  Slider* draggedSlider_ = nullptr;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
  ScreenInsets laidOutInsets_;
  ScreenRect safeArea_;
  uint64_t layoutCount_ = 0;
  bool layoutDirty_ = true;
  float scaleFactor_ = 1.0f;
};

} // namespace engine
