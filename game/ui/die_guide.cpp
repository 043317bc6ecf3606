#include "game/ui/die_guide.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/board/rolling_dice.hpp"

namespace game {

namespace {
constexpr float kGapPixelsPerUnit = 0.02f; // the gap beside the die, of the screen's height
constexpr float kArrowPointsLeft = -90.0f; // the arrow's picture points down

void Show(engine::SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown)
    o->SetActive(shown);
}
} // namespace

void DieGuide::SayWhy(std::string_view words) {
  if (!note || words.empty())
    return;
  note->SetText(words);
  noteUntil_ = engine().time.time + noteSeconds;
}

bool DieGuide::DieOnScreen(engine::vec2& lo, engine::vec2& hi) const {
  const engine::Camera* camera = engine().mainCamera();
  if (!dice || !camera || !dice->gameObject().activeInHierarchy())
    return false;
  const engine::SceneObject& die = dice->gameObject();
  engine::vec3 centre(0.0f), half(0.5f);
  if (const auto* box = die.GetComponent<engine::BoxCollider>()) {
    centre = box->center;
    half = box->size * 0.5f;
  }
  lo = engine::vec2(std::numeric_limits<float>::max());
  hi = engine::vec2(std::numeric_limits<float>::lowest());
  const engine::mat4 m = die.WorldMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    const engine::vec3 local =
        centre + engine::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z);
    const engine::vec3 s = camera->WorldToScreenPoint(engine::vec3(m * engine::vec4(local, 1.0f)));
    if (s.z <= 0.0f)
      return false;
    lo = glm::min(lo, engine::vec2(s));
    hi = glm::max(hi, engine::vec2(s));
  }
  return true;
}

bool DieGuide::TapWouldRoll() const {
  if (!dice || !dice->TapWouldRoll())
    return false;
  engine::vec2 lo, hi;
  if (!DieOnScreen(lo, hi))
    return false;
  return !engine().ui.IsOverElement((lo + hi) * 0.5f);
}

void DieGuide::LateUpdate() {
  engine::vec2 lo, hi;
  const bool onScreen = DieOnScreen(lo, hi);
  const bool rolls = onScreen && TapWouldRoll();
  Show(promptShown, rolls);
  Show(arrow, rolls);
  const float gap = kGapPixelsPerUnit * static_cast<float>(engine().screenHeight);
  if (rolls && arrow) {
    // Beside the die, its point towards it: over the island, never over a tile of the ring.
    const auto* rt = arrow->GetComponent<engine::RectTransform>();
    const float length = rt ? rt->ScreenSize().y : 0.0f;
    arrow->SetWorldPosition(engine::vec3(hi.x + gap + length * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f));
    arrow->SetLocalEulerAngles(engine::vec3(0.0f, 0.0f, kArrowPointsLeft));
  }
  const bool saying = noteShown && onScreen && engine().time.time < noteUntil_;
  Show(noteShown, saying);
  if (saying) {
    const auto* rt = noteShown->GetComponent<engine::RectTransform>();
    const float height = rt ? rt->ScreenSize().y : 0.0f;
    noteShown->SetWorldPosition(
        engine::vec3((lo.x + hi.x) * 0.5f, lo.y - gap - height * 0.5f, 0.0f));
  }
}

} // namespace game
