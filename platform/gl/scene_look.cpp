/*
 * Turns names, collider positions and animator parameters into what the renderer shows. The
 * look-ups and ReadDieFaces keep nothing between calls, while PiecePose remembers in the caller's
 * PoseState when the last fall began, so each animated object needs a state of its own.
 */
#include "platform/gl/scene_look.hpp"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"

namespace platform::gl::look {

int CountOppositeFace(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 6> kCounts{
      {{"Side1", 1}, {"Side2", 5}, {"Side3", 4}, {"Side4", 3}, {"Side5", 2}, {"Side6", 6}}};
  for (const auto& [face, count] : kCounts) {
    if (face == name)
      return count;
  }
  return 0;
}

// The longest component wins, and a tie goes to x, then y: (0.1, -0.9, 0.2) gives 3, and a zero
// vector gives 0.
int FaceIndex(engine::vec3 n) {
  const engine::vec3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z)
    return n.x >= 0.0f ? 0 : 1;
  if (a.y >= a.z)
    return n.y >= 0.0f ? 2 : 3;
  return n.z >= 0.0f ? 4 : 5;
}

DieFaces ReadDieFaces(const engine::SceneObject& die) {
  DieFaces faces;
  int found[6] = {0, 0, 0, 0, 0, 0};
  bool seen[6] = {false, false, false, false, false, false};
  int seenCount = 0;
  for (const auto& child : die.children()) {
    const int count = CountOppositeFace(child->name());
    const auto* collider = child->GetComponent<engine::BoxCollider>();
    if (count == 0 || collider == nullptr)
      continue;
    // The collider's centre is taken through the child's scale, rotation and position, in that
    // order, into the die's space.
    const engine::vec3 where =
        child->localPosition + child->localRotation * (child->localScale * collider->center);
    // A collider at the die's centre points to no face, so it is passed over and the die ends up
    // with its default counts.
    if (glm::length(where) < 1e-5f)
      continue;
    // Opposite faces differ only in the lowest bit: Side1 at -y has index 3, and 3 ^ 1 = 2 puts
    // its count of 1 on +y.
    const int opposite = FaceIndex(where) ^ 1; // +x<->-x, +y<->-y, +z<->-z
    if (seen[opposite])
      return DieFaces{}; // two colliders on one face: not a die we understand
    seen[opposite] = true;
    found[opposite] = count;
    ++seenCount;
  }
  if (seenCount != 6)
    return DieFaces{};
  for (int i = 0; i < 6; ++i)
    faces.count[i] = found[i];
  return faces;
}

// The match is exact and case-sensitive. The result points into a static table, so it stays valid
// for the whole run.
const LabelLook* TileLabelLook(std::string_view text) {
  static constexpr std::array<LabelLook, 6> kLooks{{{"START", "tile_start", true},
                                                    {"KEY", "tile_key", true},
                                                    {"EXIT", "tile_exit", true},
                                                    {"?", "tile_clue", false},
                                                    {"+", "tile_reward", false},
                                                    {"!", "tile_punishment", false}}};
  for (const LabelLook& l : kLooks) {
    if (l.text == text)
      return &l;
  }
  return nullptr;
}

namespace {
float EaseInOut(float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}
} // namespace

engine::mat4 PiecePose(PoseState& state, const engine::Animator& animator, double time) {
  const int falls = animator.TriggerCount("IsFall");
  // On first sight, or when the counter has gone down, the count is taken over without a fall, so
  // triggers fired earlier are not played late.
  if (!state.known || falls < state.fallsSeen) {
    state.known = true;
    state.fallsSeen = falls;
  }
  // Several triggers between two calls start one fall, and a trigger during a fall starts it over.
  if (falls > state.fallsSeen) {
    state.fallsSeen = falls;
    state.fallStartedAt = time;
  }
  const float t = static_cast<float>(time);
  const double fallAge = time - state.fallStartedAt;
  constexpr double kTip = 0.35;
  constexpr double kLie = 1.4;
  constexpr double kStand = 1.8;
  // A fall takes precedence over walking. At an age of 0.175 s the piece is half tipped, at -42.5
  // degrees, and it passes the same angle at 1.6 s on its way up.
  if (fallAge >= 0.0 && fallAge < kStand) {
    float tilt = 0.0f;
    if (fallAge < kTip)
      tilt = EaseInOut(static_cast<float>(fallAge / kTip));
    else if (fallAge < kLie)
      tilt = 1.0f;
    else
      tilt = 1.0f - EaseInOut(static_cast<float>((fallAge - kLie) / (kStand - kLie)));
    return glm::rotate(engine::mat4(1.0f), glm::radians(-85.0f * tilt),
                       engine::vec3(1.0f, 0.0f, 0.0f));
  }
  if (animator.GetBool("IsMove")) {
    // The height uses the sine's absolute value and the sway its sign, so each full sway from side
    // to side has two hops.
    const float step = std::sin(t * 11.0f);
    const engine::mat4 bob =
        glm::translate(engine::mat4(1.0f), engine::vec3(0.0f, 0.14f * std::abs(step), 0.0f));
    return glm::rotate(bob, glm::radians(6.0f * step), engine::vec3(0.0f, 0.0f, 1.0f));
  }
  const float breath = 1.0f + 0.025f * std::sin(t * 2.4f);
  // Width and depth shrink as the height grows, which keeps the volume: 1.025 high goes with about
  // 0.988 on the other two axes.
  return glm::scale(engine::mat4(1.0f),
                    engine::vec3(1.0f / std::sqrt(breath), breath, 1.0f / std::sqrt(breath)));
}

} // namespace platform::gl::look
