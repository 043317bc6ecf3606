#include "game/ui/confetti.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

namespace {

// A number in 0..1 that depends only on `i` and `salt`.
float Scatter(size_t i, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B9u ^ salt * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

constexpr float kGravity = -820.0f; // reference units per second squared
constexpr float kDrag = 1.6f;       // the air slows the throw
constexpr float kMargin = 30.0f;    // a piece's reach from its centre, turned any way

} // namespace

void Confetti::MakePieces(const std::vector<engine::vec4>& colours) {
  for (int i = 0; i < kPieces; ++i) {
    engine::SceneObject& o = gameObject().CreateChild("Confetti" + std::to_string(i));
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.size = i % 3 == 0 ? engine::vec2(16.0f, 16.0f) : engine::vec2(14.0f, 28.0f);
    auto& image = o.AddComponent<engine::Image>();
    image.raycastTarget = false;
    if (!colours.empty())
      image.color = colours[static_cast<size_t>(i) % colours.size()];
    o.SetActive(false);
    pieces_.push_back(&o);
  }
}

void Confetti::Throw() {
  Stop();
  if (IsMotionReduced(engine().prefs()) || pieces_.empty())
    return;
  falling_ = true;
  time_ = 0.0f;
  for (engine::SceneObject* piece : pieces_)
    piece->SetActive(true);
  Place(0.0f); // in their first places before the frame is drawn
}

void Confetti::Stop() {
  for (engine::SceneObject* piece : pieces_) {
    if (piece->activeSelf())
      piece->SetActive(false);
  }
  falling_ = false;
}

void Confetti::Update() {
  if (!falling_)
    return;
  time_ += engine().time.unscaledDeltaTime;
  if (time_ >= kSeconds) {
    Stop();
    return;
  }
  Place(time_);
}

void Confetti::Place(float t) {
  // The safe area in this object's units, about its origin (a full-screen node may reach past
  // the safe area, off its centre).
  const engine::ScreenRect& safe = engine().ui.safeArea();
  const float scale = std::max(1e-4f, engine().ui.scaleFactor());
  const engine::vec2 at = engine::vec2(gameObject().WorldPosition());
  const engine::vec2 centre = (safe.Center() - at) / scale;
  const engine::vec2 half = safe.Size() / scale * 0.5f - engine::vec2(kMargin);
  const float slowed = (1.0f - std::exp(-kDrag * t)) / kDrag;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    engine::SceneObject& piece = *pieces_[i];
    if (!piece.activeSelf())
      continue;
    const engine::vec2 from((Scatter(i, 3) - 0.5f) * 500.0f, 0.2f * half.y);
    const engine::vec2 throwAt((Scatter(i, 1) - 0.5f) * 1500.0f, 700.0f + Scatter(i, 2) * 800.0f);
    const float flutter = std::sin(t * 7.0f + 6.3f * Scatter(i, 4)) * 24.0f * t;
    const float x = std::clamp(centre.x + from.x + throwAt.x * slowed + flutter, centre.x - half.x,
                               centre.x + half.x);
    const float y = std::min(centre.y + from.y + throwAt.y * slowed + 0.5f * kGravity * t * t,
                             centre.y + half.y);
    if (y < centre.y - half.y) {
      piece.SetActive(false); // gone out at the bottom
      continue;
    }
    piece.localPosition = engine::vec3(x, y, 0.0f);
    piece.SetLocalEulerAngles(
        engine::vec3(0.0f, 0.0f, (Scatter(i, 5) - 0.5f) * 1400.0f * t + 360.0f * Scatter(i, 6)));
  }
}

} // namespace game
