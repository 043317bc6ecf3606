#pragma once
// Pointer and key events queued by the platform and handled at frame step 2: the interface
// first, else a ray from the main camera into the scene, whose nearest collider's object gets
// OnPointerDown.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Engine;

enum class PointerEventType : uint8_t { Down, Move, Up };
enum class Key : uint8_t { Space, Enter, Escape, Count };

struct PointerEvent {
  PointerEventType type;
  vec2 position; // screen pixels, origin bottom-left
};

class Input {
public:
  explicit Input(Engine& engine) : engine_(&engine) {
    pointerQueue_.reserve(64);
    keyQueue_.reserve(16);
  }

  void PushPointer(PointerEventType type, vec2 position);
  void PushKey(Key key);

  // Frame step 2.
  void ProcessEvents();

  vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerDown() const { return pointerDown_; }
  // Whether the pointer is over an interface element that takes presses.
  bool IsPointerOverUi() const;
  // Keys pressed in this frame.
  bool WasPressed(Key key) const { return pressedThisFrame_[static_cast<int>(key)]; }
  // The unscaled time of the frame that last handled a pointer or key event (0 before any):
  // how long the player has left the game alone.
  double lastEventTime() const { return lastEventTime_; }

private:
  void RaycastScene(vec2 position);
  Engine* engine_;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<PointerEvent> processing_;
  std::vector<Key> keyQueue_;
  bool pressedThisFrame_[static_cast<int>(Key::Count)] = {};
  vec2 pointerPosition_{-1.0f, -1.0f};
  bool pointerDown_ = false;
  double lastEventTime_ = 0.0;
};

} // namespace engine
