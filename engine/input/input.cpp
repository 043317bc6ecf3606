/*
 * Pushed events wait in queues until ProcessEvents drains them once per frame. Keys become flags
 * that last until the next call; pointer events run in arrival order, and a press the interface
 * does not take goes to RaycastScene.
 */
#include "engine/input/input.hpp"

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Input::PushPointer(PointerEventType type, vec2 position) {
  pointerQueue_.push_back(PointerEvent{type, position});
}

// `key` must be below Key::Count, because it later indexes an array of that size.
void Input::PushKey(Key key) {
  keyQueue_.push_back(key);
}

bool Input::IsPointerOverUi() const {
  return engine_->ui.IsOverElement(pointerPosition_);
}

void Input::ProcessEvents() {
  for (bool& k : pressedThisFrame_)
    k = false;
  // Has to run before the queues are emptied, or no event would be noticed.
  if (!keyQueue_.empty() || !pointerQueue_.empty())
    lastEventTime_ = engine_->time.unscaledTime;
  for (Key k : keyQueue_)
    pressedThisFrame_[static_cast<int>(k)] = true;
  keyQueue_.clear();
  // Handlers may queue further events (a test tapping from a callback): those wait a frame.
  processing_.swap(pointerQueue_);
  for (const PointerEvent& e : processing_) {
    // Set before dispatch, so a handler asking for the pointer position sees this event's.
    pointerPosition_ = e.position;
    switch (e.type) {
    case PointerEventType::Down:
      pointerDown_ = true;
      if (!engine_->ui.PointerDown(e.position))
        RaycastScene(e.position);
      break;
    case PointerEventType::Move:
      engine_->ui.PointerMove(e.position);
      break;
    case PointerEventType::Up:
      pointerDown_ = false;
      engine_->ui.PointerUp(e.position);
      break;
    }
  }
  // The next swap hands this buffer back as the queue; left filled, it would replay old events.
  processing_.clear();
}

void Input::RaycastScene(vec2 position) {
  Camera* cam = engine_->mainCamera();
  if (!cam)
    return;
  auto hit = engine_->physics.Raycast(cam->ScreenPointToRay(position));
  if (!hit)
    return;
  auto& comps = hit->collider->gameObject().components();
  // Indexing with a fresh size() each pass allows for a handler that adds components to the
  // object.
  for (size_t i = 0; i < comps.size(); ++i) {
    if (comps[i]->isActiveAndEnabled())
      comps[i]->OnPointerDown();
  }
}

} // namespace engine
