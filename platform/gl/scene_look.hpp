#pragma once
// The few places where the renderer's look depends on what the scene names things: the face
// numbers of the die, the icons of the tiles' labels, the piece's poses from its animator's
// parameters, and the tints of buttons. Everything else is drawn from the engine's model alone.
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

namespace platform::gl::look {

// ---- the die ----
// A material whose texture is "dice" is drawn with pips. The face collider "Side(k)" is the
// one the reading zone touches, so the number of tiles the piece then walks belongs on the
// face opposite it, on top: Side1 1, Side2 5, Side3 4, Side4 3, Side5 2, Side6 6.
inline constexpr std::string_view kDiceTexture = "dice";
// The count shown opposite the named face collider, or 0 for another name.
int CountOppositeFace(std::string_view faceColliderName);

// Pip counts of the die's six faces (+x, -x, +y, -y, +z, -z in the die's space), read from the
// positions of its face colliders; a die without all six shows opposite faces adding to 7.
struct DieFaces {
  int count[6] = {3, 4, 1, 6, 2, 5};
};
DieFaces ReadDieFaces(const engine::SceneObject& die);
// Index 0..5 of the face a normal points at, in the order above.
int FaceIndex(engine::vec3 normal);

// ---- tile labels ----
// A label (a Text outside any canvas) whose whole text is one of the tile captions shows a
// picture of the tile's kind, with the caption under it when it is a word.
struct LabelLook {
  std::string_view text;
  std::string_view icon;
  bool caption;
};
const LabelLook* TileLabelLook(std::string_view text);
// Reference units of interface layout per world unit, for elements drawn in the 3D scene.
inline constexpr float kWorldUnitsPerReference = 0.01f;

// ---- the piece ----
// The pose an object with an Animator takes from its parameters: a walking bob while "IsMove"
// holds, a fall (tip over, lie, stand up) each time "IsFall" fires, a slow breath when idle.
struct PoseState {
  int fallsSeen = 0;
  double fallStartedAt = -100.0;
  bool known = false;
};
engine::mat4 PiecePose(PoseState& state, const engine::Animator& animator, double time);

// ---- buttons ----
inline constexpr float kPressedShade = 0.78f;
inline constexpr float kDisabledAlpha = 0.55f;

} // namespace platform::gl::look
