/*
 * Animates scene objects, and floats owned by them, from the value found when a tween starts to a
 * target value. Add appends to two parallel arrays, tweens_ and setups_, where one index means the
 * same tween in both; Advance steps each tween and then packs the survivors. The first step after
 * the delay calls Begin to fix the ends, and Apply writes each later position through the easing
 * curve. Handles carry ids rather than indices, because packing moves tweens. Killing marks a
 * tween, and the next Advance drops it.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tween_animation.hpp"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
  case Ease::Linear:
    return t;
  case Ease::OutQuad:
    return 1.0f - (1.0f - t) * (1.0f - t);
  case Ease::InQuad:
    return t * t;
  case Ease::InOutQuad:
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  case Ease::OutCubic: {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
  }
  case Ease::InOutSine:
    return 0.5f - 0.5f * std::cos(3.14159265f * t);
  // Overshoots before settling: t = 0.5 gives about 1.09, so the written value goes past the
  // target for a while.
  case Ease::OutBack: {
    constexpr float c1 = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c1 + 1.0f) * u * u * u + c1 * u * u;
  }
  }
  return t;
}

namespace {
// Offset of a punch as a fraction of the punch: swings out and returns to 0 at the end.
float PunchCurve(float p, int vibrato, float elasticity) {
  constexpr float kPi = 3.14159265f;
  if (p >= 1.0f)
    return 0.0f;
  if (vibrato <= 1)
    return std::sin(kPi * p);
  // Vibrato counts half swings and the second factor damps them. With vibrato 4 the first peak, at
  // p = 0.125, is 0.875; the opposite one, at p = 0.375, is -0.625, which an elasticity of 0.5
  // halves.
  float s = std::sin(kPi * static_cast<float>(vibrato) * p) * (1.0f - p);
  if (s < 0.0f)
    s *= std::clamp(elasticity, 0.0f, 1.0f);
  return s;
}
} // namespace

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
  // The setters look the tween up by id each time, so a reference kept after its tween ended
  // changes nothing. A negative count loops without end, and 0 is taken as one pass.
  if (const size_t i = tweens_->Find(handle_.id); i != Tweens::kNowhere) {
    tweens_->tweens_[i].loops = loops == 0 ? 1 : loops;
    tweens_->tweens_[i].loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::SetEase(Ease ease) {
  if (const size_t i = tweens_->Find(handle_.id); i != Tweens::kNowhere)
    tweens_->tweens_[i].ease = ease;
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  // The delay is read only until the tween starts; setting it later has no effect.
  if (const size_t i = tweens_->Find(handle_.id); i != Tweens::kNowhere)
    tweens_->setups_[i].delay = seconds;
  return *this;
}

// Both arrays must grow together, and ids must rise, since Find searches by them. The start value
// is not read here but in Begin, so a delayed tween leaves from wherever its object is by then.
TweenRef Tweens::Add(SceneObject& target, TweenKind kind, vec3 to, float duration) {
  Tween& t = tweens_.emplace_back();
  t.target = &target;
  t.kind = kind;
  t.duration = duration;
  Setup& s = setups_.emplace_back();
  s.id = nextId_++;
  s.endValue = to;
  return TweenRef(*this, TweenHandle{s.id});
}

TweenRef Tweens::LocalMoveY(SceneObject& o, float to, float d) {
  // The zeros for x and z are placeholders; Begin puts the object's own x and z in their place.
  return Add(o, TweenKind::LocalMoveY, vec3(0.0f, to, 0.0f), d);
}
TweenRef Tweens::LocalMove(SceneObject& o, vec3 to, float d) {
  return Add(o, TweenKind::LocalMove, to, d);
}
TweenRef Tweens::Move(SceneObject& o, vec3 to, float d) {
  return Add(o, TweenKind::Move, to, d);
}
TweenRef Tweens::Rotate(SceneObject& o, vec3 e, float d, RotateMode mode) {
  TweenRef r = Add(o, TweenKind::Rotate, e, d);
  tweens_.back().mode = mode;
  return r;
}
TweenRef Tweens::LocalRotate(SceneObject& o, vec3 e, float d, RotateMode mode) {
  TweenRef r = Add(o, TweenKind::LocalRotate, e, d);
  tweens_.back().mode = mode;
  return r;
}
TweenRef Tweens::Scale(SceneObject& o, vec3 to, float d) {
  return Add(o, TweenKind::Scale, to, d);
}
TweenRef Tweens::PunchScale(SceneObject& o, vec3 punch, float d, int vibrato, float elasticity) {
  // Here the value passed as the target is the punch's offset from the resting scale, not an end
  // scale.
  TweenRef r = Add(o, TweenKind::PunchScale, punch, d);
  tweens_.back().ease = Ease::Linear;
  setups_.back().vibrato = vibrato;
  setups_.back().elasticity = elasticity;
  return r;
}

TweenRef Tweens::Value(SceneObject& owner, float& value, float to, float d) {
  TweenRef r = Add(owner, TweenKind::Value, vec3(to, 0.0f, 0.0f), d);
  // The address is kept and used at each step, so the float must stay in place for as long as the
  // tween runs.
  setups_.back().value = &value;
  return r;
}

// Tweens are kept in the order they were made, which is the order of their ids.
size_t Tweens::Find(uint64_t id) const {
  // The search relies on setups_ being sorted by id, which appending and the order-keeping packing
  // in Advance preserve.
  auto it = std::lower_bound(setups_.begin(), setups_.end(), id,
                             [](const Setup& s, uint64_t key) { return s.id < key; });
  if (it == setups_.end() || it->id != id)
    return kNowhere;
  const auto place = static_cast<size_t>(it - setups_.begin());
  // An ended tween stays in the arrays until the next Advance, so it is reported as gone here.
  return IsOver(tweens_[place]) ? kNowhere : place;
}

bool Tweens::IsActive(TweenHandle h) const {
  return Find(h.id) != kNowhere;
}

size_t Tweens::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !IsOver(t); }));
}

void Tweens::Kill(TweenHandle h, bool complete) {
  const size_t i = Find(h.id);
  if (i == kNowhere)
    return;
  if (complete) {
    // A tween still in its delay has no ends yet, so Begin must set them before the final value
    // can be applied.
    if (!tweens_[i].started)
      Begin(i);
    // This lands on the end of the current pass; any loops left are skipped.
    Apply(i, 1.0f);
  }
  // Erasing here would shift the places of later tweens, so removal is left to Advance.
  tweens_[i].dead = true;
}

// The object stays as it is; no end value is applied.
void Tweens::KillTarget(const SceneObject& target) {
  for (auto& t : tweens_) {
    if (t.target.get() == &target)
      t.dead = true;
  }
}

vec3 Tweens::Read(size_t place) const {
  const Tween& t = tweens_[place];
  const SceneObject& o = *t.target;
  switch (t.kind) {
  case TweenKind::LocalMoveY:
  case TweenKind::LocalMove:
    return o.localPosition;
  case TweenKind::Move:
    return o.WorldPosition();
  case TweenKind::Rotate:
    return EulerFromQuat(o.WorldRotation());
  case TweenKind::LocalRotate:
    return EulerFromQuat(o.localRotation);
  case TweenKind::Scale:
  case TweenKind::PunchScale:
    return o.localScale;
  case TweenKind::Value:
    return vec3(*setups_[place].value, 0.0f, 0.0f);
  }
  return vec3(0.0f);
}

void Tweens::Begin(size_t place) {
  Tween& t = tweens_[place];
  const vec3 endValue = setups_[place].endValue;
  t.started = true;
  t.from = Read(place);
  switch (t.kind) {
  case TweenKind::LocalMoveY:
    t.to = vec3(t.from.x, endValue.y, t.from.z);
    break;
  case TweenKind::Rotate:
  case TweenKind::LocalRotate:
    // The wrapped difference is added to the start axis by axis, so the target can lie outside 0
    // to 360 and the interpolation still runs straight from one to the other.
    if (t.mode == RotateMode::Fast) {
      for (int i = 0; i < 3; ++i)
        t.to[i] = t.from[i] + WrapAngle(endValue[i] - t.from[i]);
    } else {
      // The full angle: from a rest of 0 a target of 360 is one whole turn.
      t.to = endValue;
    }
    break;
  case TweenKind::PunchScale:
    t.to = t.from; // the punch returns to its start
    break;
  default:
    t.to = endValue;
    break;
  }
}

// LocalMoveY writes the whole position, so while it runs x and z are held at what Begin read.
void Tweens::Write(SceneObject& o, TweenKind kind, vec3 v) {
  switch (kind) {
  case TweenKind::LocalMoveY:
  case TweenKind::LocalMove:
    o.localPosition = v;
    break;
  case TweenKind::Move:
    o.SetWorldPosition(v);
    break;
  case TweenKind::Rotate:
    o.SetWorldRotation(QuatFromEuler(v));
    break;
  case TweenKind::LocalRotate:
    o.localRotation = QuatFromEuler(v);
    break;
  case TweenKind::Scale:
  case TweenKind::PunchScale:
    o.localScale = v;
    break;
  case TweenKind::Value:
    break; // a value is written through its tween (Write(place, v))
  }
}

void Tweens::Write(size_t place, vec3 v) {
  Tween& t = tweens_[place];
  if (t.kind == TweenKind::Value)
    *setups_[place].value = v.x;
  else
    Write(*t.target, t.kind, v);
}

void Tweens::Apply(size_t place, float progress) {
  Tween& t = tweens_[place];
  if (t.kind == TweenKind::PunchScale) {
    const Setup& s = setups_[place];
    // A resting scale of 1, a punch of 0.2 and a curve value of 0.875 give 1.175. At progress 1
    // the curve is 0, which restores the resting scale.
    Write(*t.target, t.kind, t.from + s.endValue * PunchCurve(progress, s.vibrato, s.elasticity));
    return;
  }
  const float e = Evaluate(t.ease, progress);
  Write(place, t.from + (t.to - t.from) * e);
}

// One pass: each tween steps, and the ones still running close up behind the ones that ended.
void Tweens::Advance(float dt) {
  const size_t n = tweens_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    // Over is tested twice: first to skip tweens killed since the last pass, then to drop those
    // that end in this step.
    if (!IsOver(tweens_[i]))
      Step(i, dt);
    if (IsOver(tweens_[i]))
      continue;
    // If the middle one of three tweens ends, the third moves to place 1 in both arrays and kept
    // becomes 2. Order is preserved, as Find needs.
    if (kept != i) {
      tweens_[kept] = tweens_[i];
      setups_[kept] = setups_[i];
    }
    ++kept;
  }
  tweens_.erase(tweens_.begin() + static_cast<ptrdiff_t>(kept), tweens_.end());
  setups_.erase(setups_.begin() + static_cast<ptrdiff_t>(kept), setups_.end());
}

void Tweens::Step(size_t place, float dt) {
  Tween& t = tweens_[place];
  float step = dt;
  if (!t.started) {
    float& delay = setups_[place].delay;
    // With a delay of 0.05 and frames of 0.02, the third frame leaves -0.01, so the tween starts
    // with 0.01 already elapsed.
    if (delay > 0.0f) {
      delay -= dt;
      if (delay > 0.0f)
        return;
      step = -delay; // only the part of the frame after the delay counts
      delay = 0.0f;
    }
    Begin(place);
  }
  t.elapsed += step;
  // Without length there is nothing to divide by or loop over: the end value is written once,
  // whatever the loop count.
  if (t.duration <= 0.0f) {
    Apply(place, 1.0f);
    t.dead = true;
    return;
  }
  // One long frame can finish several passes: a duration of 0.3 and a step of 0.7 complete two and
  // leave 0.1, if loops remain. The small margin ends a pass whose summed frames fall a hair
  // short, and the max below then keeps elapsed from going negative.
  while (t.elapsed + 1e-6f >= t.duration) {
    Apply(place, 1.0f);
    ++t.loopsDone;
    if (t.loops >= 0 && t.loopsDone >= t.loops) {
      t.dead = true;
      return;
    }
    t.elapsed = std::max(0.0f, t.elapsed - t.duration);
    const vec3 d = t.to - t.from;
    switch (t.loopType) {
    case LoopType::Incremental:
      t.from = t.to;
      t.to = t.to + d;
      if (t.kind == TweenKind::Rotate || t.kind == TweenKind::LocalRotate) {
        // Whole turns change nothing; dropping them keeps an endless spin's angles small,
        // where floats stay exact and sines stay cheap.
        const vec3 turns = glm::floor(t.from / 360.0f) * 360.0f;
        // Both ends shift by the same turns, so the stride is unchanged: 360 to 450 becomes 0 to
        // 90.
        t.from -= turns;
        t.to -= turns;
      }
      break;
    case LoopType::Yoyo:
      std::swap(t.from, t.to);
      break;
    case LoopType::Restart:
      break;
    }
  }
  Apply(place, t.elapsed / t.duration);
}

void Tweens::Restart(SceneObject& target, std::string_view id) {
  auto* anim = target.GetComponent<TweenAnimation>();
  if (!anim) {
    engine_->log.Warning("Restart: '" + target.name() +
                         "' has no TweenAnimation; add one with the tween '" + std::string(id) +
                         "'");
    return;
  }
  // The id is checked before anything is killed, so an unknown one leaves the running tweens
  // alone.
  const bool found = std::any_of(anim->presets.begin(), anim->presets.end(),
                                 [id](const TweenPreset& p) { return p.id == id; });
  if (!found) {
    engine_->log.Warning("Restart: '" + target.name() + "' has no tween '" + std::string(id) + "'");
    return;
  }
  if (anim->running.size() != anim->presets.size())
    anim->running.resize(anim->presets.size());
  // A block has one position: a slide in cancels a slide out still under way. Everything
  // running goes first, so that the identifier's own tweens (a move and a scale) all play.
  for (auto& h : anim->running) {
    Kill(h);
    h = {};
  }
  for (size_t i = 0; i < anim->presets.size(); ++i) {
    const TweenPreset& p = anim->presets[i];
    if (p.id != id)
      continue;
    // The start pose is written at once, so the object holds it through the delay, and Begin later
    // reads it back as the tween's start.
    Write(target, p.kind, p.from);
    anim->running[i] = Add(target, p.kind, p.to, p.duration).SetEase(p.ease).SetDelay(p.delay);
  }
}

} // namespace engine
