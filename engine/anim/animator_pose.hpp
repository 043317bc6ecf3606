#pragma once
// Poses: how an animated object moves while its animator's parameters say so. The game gives
// them to the Animator as data; a renderer plays them, offsetting the model from its object
// each frame. The first pose in the list that applies is the one shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Animator;

// When a pose applies: always, while a bool holds, or for a while after each firing of a
// trigger (fires before the object was first drawn are not played).
enum class PoseCue : uint8_t { Always, WhileBool, OnTrigger };

// A breath (stretch up, thin out), a bob (a hop with a sway about `axis`) or a tilt about `axis`
// that eases over, holds and eases back.
enum class PoseMotion : uint8_t { Breathe, Bob, Tilt };

struct Pose {
  PoseCue cue = PoseCue::Always;
  std::string parameter; // the bool or the trigger of the cue
  PoseMotion motion = PoseMotion::Breathe;
  float amount = 0.0f; // Breathe: stretch (0.03 = 3 %); Bob: lift, world units; Tilt: degrees
  float sway = 0.0f;   // Bob: degrees
  float rate = 0.0f;   // Breathe, Bob: radians a second
  vec3 axis{0.0f, 0.0f, 1.0f};
  // Tilt, seconds after the trigger: fully over at `tipped`, starts back at `rising`, upright
  // again at `upright`.
  double tipped = 0.0;
  double rising = 0.0;
  double upright = 0.0;
};

// What a renderer keeps for one animated object: the trigger fires it has seen and when the
// latest began.
struct PosePlayback {
  struct Cue {
    int firesSeen = 0;
    double startedAt = -1e9;
  };
  std::vector<Cue> cues; // one per pose
  bool known = false;
};

// The model's offset from its object at `time` (seconds), identity when no pose applies.
mat4 PoseAt(PosePlayback& playback, const Animator& animator, double time);

} // namespace engine
