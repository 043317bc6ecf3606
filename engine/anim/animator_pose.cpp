/*
 * Turns an animator's bools and trigger counts into a model offset for one moment. PoseAt first
 * brings the caller's playback record up to date, then walks the poses in list order and returns
 * the motion of the first whose cue holds. Triggers are noticed by comparing counts, not by
 * consuming them, so the same playback must be passed again on each call for that animator.
 */
#include "engine/anim/animator_pose.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.hpp"

namespace engine {

namespace {

float EaseInOut(float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}

// Notes new fires of every trigger cue, so one seen while another pose shows is not lost.
void FollowTriggers(PosePlayback& playback, const Animator& animator, double time) {
  const std::vector<Pose>& poses = animator.poses;
  // A change in the number of poses resets every cue, because cues match poses by index alone.
  const bool fresh = !playback.known || playback.cues.size() != poses.size();
  if (fresh) {
    playback.cues.assign(poses.size(), PosePlayback::Cue{});
    playback.known = true;
  }
  for (size_t i = 0; i < poses.size(); ++i) {
    if (poses[i].cue != PoseCue::OnTrigger)
      continue;
    PosePlayback::Cue& cue = playback.cues[i];
    const int fires = animator.TriggerCount(poses[i].parameter);
    if (fresh || fires < cue.firesSeen) // first seen, or a new life: old fires are history
      cue.firesSeen = fires;
    // With 2 fires seen, a count of 3 starts the pose at `time`; several fires between two calls
    // start it once.
    if (fires > cue.firesSeen) {
      cue.firesSeen = fires;
      cue.startedAt = time;
    }
  }
}

mat4 Tilt(const Pose& p, double age) {
  float tilt = 0.0f;
  // With tipped 0.2, rising 1.0 and upright 1.4, ages 0.1 and 1.2 both give half the tilt. A
  // `tipped` of 0 skips this branch, and so the division, for ages from 0 up.
  if (age < p.tipped)
    tilt = EaseInOut(static_cast<float>(age / p.tipped));
  else if (age < p.rising)
    tilt = 1.0f;
  else
    tilt = 1.0f - EaseInOut(static_cast<float>((age - p.rising) / (p.upright - p.rising)));
  return glm::rotate(mat4(1.0f), glm::radians(p.amount * tilt), p.axis);
}

mat4 Bob(const Pose& p, float t) {
  const float step = std::sin(t * p.rate);
  // The absolute value gives two hops per sine cycle, while the signed sway leans to alternate
  // sides.
  const mat4 hop = glm::translate(mat4(1.0f), vec3(0.0f, p.amount * std::abs(step), 0.0f));
  return glm::rotate(hop, glm::radians(p.sway * step), p.axis);
}

mat4 Breathe(const Pose& p, float t) {
  const float breath = 1.0f + p.amount * std::sin(t * p.rate);
  // Thinning by the square root on two axes keeps the volume: 1.21 times the height goes with
  // 1/1.1 of the width and depth.
  return glm::scale(mat4(1.0f), vec3(1.0f / std::sqrt(breath), breath, 1.0f / std::sqrt(breath)));
}

mat4 Motion(const Pose& p, double time, double age) {
  const float t = static_cast<float>(time);
  switch (p.motion) {
  case PoseMotion::Tilt:
    return Tilt(p, age);
  case PoseMotion::Bob:
    return Bob(p, t);
  case PoseMotion::Breathe:
    break;
  }
  return Breathe(p, t);
}

} // namespace

mat4 PoseAt(PosePlayback& playback, const Animator& animator, double time) {
  FollowTriggers(playback, animator, time);
  const std::vector<Pose>& poses = animator.poses;
  for (size_t i = 0; i < poses.size(); ++i) {
    const Pose& p = poses[i];
    // A cue that has not started holds -1e9, so its age lies far beyond any ordinary `upright`.
    const double age = time - playback.cues[i].startedAt;
    switch (p.cue) {
    case PoseCue::OnTrigger:
      if (age >= 0.0 && age < p.upright)
        return Motion(p, time, age);
      break;
    case PoseCue::WhileBool:
      if (animator.GetBool(p.parameter))
        return Motion(p, time, age);
      break;
    case PoseCue::Always:
      return Motion(p, time, age);
    }
  }
  return mat4(1.0f);
}

} // namespace engine
