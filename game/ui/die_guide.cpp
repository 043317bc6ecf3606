#include "game/ui/die_guide.hpp"

#include <algorithm>
#include <cstring>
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

namespace {

// The first box collider of the die that is not being destroyed, as GetComponent finds it.
const engine::BoxCollider* ColliderOf(const engine::SceneObject& die) {
  for (const auto& c : die.components()) {
    if (c->typeTag() == engine::BoxCollider::kTypeTag && !c->isDestroyed())
      return static_cast<const engine::BoxCollider*>(c.get());
  }
  return nullptr;
}

// Bits, not values, as the world cache compares: a key is stale when any bit changed.
template <class T> bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

} // namespace

DieGuide::ScreenBox DieGuide::ProjectDie(const engine::SceneObject& die,
                                         const engine::Camera& camera, engine::vec3 centre,
                                         engine::vec3 half) const {
  ScreenBox box;
  box.lo = engine::vec2(std::numeric_limits<float>::max());
  box.hi = engine::vec2(std::numeric_limits<float>::lowest());
  const engine::mat4 m = die.WorldMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    const engine::vec3 local =
        centre + engine::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z);
    const engine::vec3 s = camera.WorldToScreenPoint(engine::vec3(m * engine::vec4(local, 1.0f)));
    if (s.z <= 0.0f)
      return box;
    box.lo = glm::min(box.lo, engine::vec2(s));
    box.hi = glm::max(box.hi, engine::vec2(s));
  }
  box.shown = true;
  return box;
}

// NOTE: the die rests while the camera holds still most of a game, so the eight corners are
// projected again only when the die, its box, the camera or the screen has changed.
const DieGuide::ScreenBox& DieGuide::DieOnScreen() const {
  const engine::Camera* camera = engine().mainCamera();
  if (!dice || !camera || !dice->gameObject().activeInHierarchy()) {
    box_ = ScreenBox{};
    boxKey_ = ScreenBoxKey{};
    return box_;
  }
  const engine::SceneObject& die = dice->gameObject();
  ScreenBoxKey key;
  key.die = &die;
  key.camera = camera;
  key.dieStamp = die.worldStamp();
  key.centre = engine::vec3(0.0f);
  key.half = engine::vec3(0.5f);
  if (const auto* collider = ColliderOf(die)) {
    key.centre = collider->center;
    key.half = collider->size * 0.5f;
  }
  key.view = camera->ViewMatrix();
  key.projection = camera->ProjectionMatrix();
  key.screenWidth = engine().screenWidth;
  key.screenHeight = engine().screenHeight;
  if (boxKey_.die != nullptr && Same(key, boxKey_))
    return box_;
  box_ = ProjectDie(die, *camera, key.centre, key.half);
  boxKey_ = key;
  return box_;
}

bool DieGuide::RollsWith(const ScreenBox& box) const {
  if (!box.shown || !dice || !dice->TapWouldRoll())
    return false;
  return !engine().ui.IsOverElement((box.lo + box.hi) * 0.5f);
}

bool DieGuide::TapWouldRoll() const {
  return RollsWith(DieOnScreen());
}

void DieGuide::LateUpdate() {
  const ScreenBox box = DieOnScreen();
  const engine::vec2 lo = box.lo, hi = box.hi;
  const bool onScreen = box.shown;
  const bool rolls = RollsWith(box);
  Show(promptShown, rolls);
  Show(arrow, rolls);
  const float gap = kGapPixelsPerUnit * static_cast<float>(engine().screenHeight);
  if (rolls && arrow) {
    // Beside the die, its point towards it: over the island, never over a tile of the ring.
    const auto* rt = arrow->GetComponent<engine::RectTransform>();
    const float length = rt ? rt->ScreenSize().y : 0.0f;
    arrow->SetWorldPosition(engine::vec3(hi.x + gap + length * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f));
    static const engine::quat pointsLeft =
        engine::QuatFromEuler(engine::vec3(0.0f, 0.0f, kArrowPointsLeft));
    arrow->localRotation = pointsLeft; // made once: the same turn every frame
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
