#include "game/scenery/board_framing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/board/level.hpp"
#include "game/board/tile.hpp"

namespace game {

namespace {

constexpr float kNearest = 2.0f; // no framed point comes closer to the camera than this

// The eight corners of a box turned by `turn` about its centre.
template <class Out>
void AddCorners(Out& out, engine::vec3 centre, engine::quat turn, engine::vec3 low,
                engine::vec3 high) {
  for (int i = 0; i < 8; ++i) {
    out.push_back(centre + turn * engine::vec3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                                               (i & 4) ? high.z : low.z));
  }
}

} // namespace

const Level* BoardFraming::ActiveLevel() const {
  for (const Level* level : levels) {
    if (level != nullptr && level->gameObject().activeInHierarchy())
      return level;
  }
  return nullptr;
}

void BoardFraming::CollectPoints(const Level& level) {
  points_.clear(); // keeps its room: the same level gives the same count again
  const engine::vec3 low = -tileHalfSize;
  const engine::vec3 high(tileHalfSize.x, tileHalfSize.y + standingHeight, tileHalfSize.z);
  for (const Tile* tile : level.tiles) {
    if (tile != nullptr)
      AddCorners(points_, tile->gameObject().WorldPosition(), tile->gameObject().WorldRotation(),
                 low, high);
  }
  if (die != nullptr)
    AddCorners(points_, die->WorldPosition(), engine::quat(1.0f, 0.0f, 0.0f, 0.0f), -dieHalfSize,
               dieHalfSize);
}

engine::ScreenRect BoardFraming::FreeArea() const {
  const engine::Engine& e = engine();
  engine::ScreenRect area = e.SafeArea();
  for (const engine::RectTransform* rt : top) {
    if (rt != nullptr)
      area.max.y = std::min(area.max.y, rt->ScreenCenter().y - rt->ScreenSize().y * 0.5f);
  }
  for (const engine::RectTransform* rt : bottom) {
    if (rt != nullptr)
      area.min.y = std::max(area.min.y, rt->ScreenCenter().y + rt->ScreenSize().y * 0.5f);
  }
  const float gap = margin * e.ui.scaleFactor();
  area.min += engine::vec2(gap);
  area.max -= engine::vec2(gap);
  // A screen too small for a band between the bars still shows the board, over them.
  if (area.max.y - area.min.y < 1.0f)
    area = e.SafeArea();
  return area;
}

// A point at depth z (along the view) and offsets x, y across it shows at x / (z tx) in
// normalised coordinates. Moving the camera back by d adds d to every depth; moving it across
// by a subtracts a from every x. So point i is inside [L, R] when
//   x_i - R tx (z_i + d) <= a <= x_i - L tx (z_i + d),
// and every lower bound falls at the same rate R tx as d grows, every upper one at L tx: the
// tightest pair stays the tightest, and the smallest d that leaves room for some a is exact.
engine::vec3 BoardFraming::FramingPosition(const std::vector<engine::vec3>& points,
                                           engine::quat rotation, float fovDegrees, float aspect,
                                           const engine::ScreenRect& area, float nearest) {
  if (points.empty())
    return engine::vec3(0.0f);
  const engine::vec3 right = rotation * engine::vec3(1, 0, 0);
  const engine::vec3 up = rotation * engine::vec3(0, 1, 0);
  const engine::vec3 forward = rotation * engine::vec3(0, 0, -1);
  const float ty = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 170.0f)) * 0.5f);
  const float tx = ty * aspect;
  const engine::vec3 origin = points.front();

  constexpr float kInf = std::numeric_limits<float>::max();
  float loX = -kInf, hiX = kInf, loY = -kInf, hiY = kInf, closest = kInf;
  for (const engine::vec3& p : points) {
    const engine::vec3 rel = p - origin;
    const float x = glm::dot(rel, right);
    const float y = glm::dot(rel, up);
    const float z = glm::dot(rel, forward);
    loX = std::max(loX, x - area.max.x * tx * z);
    hiX = std::min(hiX, x - area.min.x * tx * z);
    loY = std::max(loY, y - area.max.y * ty * z);
    hiY = std::min(hiY, y - area.min.y * ty * z);
    closest = std::min(closest, z);
  }
  const float spanX = std::max(1e-4f, (area.max.x - area.min.x) * tx);
  const float spanY = std::max(1e-4f, (area.max.y - area.min.y) * ty);
  const float d = std::max({(loX - hiX) / spanX, (loY - hiY) / spanY, nearest - closest});
  const float a = 0.5f * ((loX - area.max.x * tx * d) + (hiX - area.min.x * tx * d));
  const float b = 0.5f * ((loY - area.max.y * ty * d) + (hiY - area.min.y * ty * d));
  return origin - forward * d + right * a + up * b;
}

void BoardFraming::Update() {
  const Level* level = ActiveLevel();
  if (camera == nullptr || level == nullptr)
    return;
  const engine::Engine& e = engine();
  engine::SceneObject& o = camera->gameObject();
  const engine::quat rotation = o.WorldRotation();
  if (level == framedLevel_ && camera->lens.fieldOfView == framedFov_ &&
      e.ui.layoutCount() == framedLayout_ && rotation == framedRotation_)
    return;
  framedLevel_ = level;
  framedFov_ = camera->lens.fieldOfView;
  framedLayout_ = e.ui.layoutCount();
  framedRotation_ = rotation;
  CollectPoints(*level);
  const engine::vec2 screen(static_cast<float>(std::max(1, e.screenWidth)),
                            static_cast<float>(std::max(1, e.screenHeight)));
  const engine::ScreenRect free = FreeArea();
  const engine::ScreenRect ndc{free.min / screen * 2.0f - 1.0f, free.max / screen * 2.0f - 1.0f};
  o.SetWorldPosition(FramingPosition(points_, rotation, camera->lens.fieldOfView,
                                     screen.x / screen.y, ndc, kNearest));
}

} // namespace game
