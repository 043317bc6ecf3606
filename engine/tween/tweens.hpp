#pragma once
// Tweens: moves, rotations, scales and scale punches of scene objects over time, advanced by
// the engine each frame on the game clock. A tween dies with its target.
//
//   engine.tweens.Rotate(dice, {a, b, c}, 0.08f, RotateMode::Fast)
//       .SetLoops(15, LoopType::Incremental);
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Engine;
class SceneObject;

enum class Ease : uint8_t { Linear, OutQuad, InQuad, InOutQuad, OutCubic, InOutSine, OutBack };
// The ease used where none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
// Fast turns the shortest way to the target angles; FastBeyond360 turns the full angle given,
// so (0, 0, 360) is one whole turn.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

enum class TweenKind : uint8_t {
  LocalMoveY,
  LocalMove,
  Move,   // world position
  Rotate, // world rotation, Euler angles
  LocalRotate,
  Scale,
  PunchScale,
  Value, // a float of a component on the target object (a counter rolling up)
};

struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Tweens;

// Returned by every tween starter so options can be chained right after it.
class TweenRef {
public:
  TweenRef(Tweens& t, TweenHandle h) : tweens_(&t), handle_(h) {}
  TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 = endless
  TweenRef& SetEase(Ease ease);
  TweenRef& SetDelay(float seconds);
  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }

private:
  Tweens* tweens_;
  TweenHandle handle_;
};

class Tweens {
public:
  explicit Tweens(Engine& engine) : engine_(&engine) {
    tweens_.reserve(2048);
    setups_.reserve(2048);
  }

  TweenRef LocalMoveY(SceneObject& target, float to, float duration);
  TweenRef LocalMove(SceneObject& target, vec3 to, float duration);
  TweenRef Move(SceneObject& target, vec3 worldTo, float duration);
  TweenRef Rotate(SceneObject& target, vec3 eulerTo, float duration,
                  RotateMode mode = RotateMode::Fast);
  TweenRef LocalRotate(SceneObject& target, vec3 eulerTo, float duration,
                       RotateMode mode = RotateMode::Fast);
  TweenRef Scale(SceneObject& target, vec3 to, float duration);
  // Out by `punch` and back to where it started; `vibrato` oscillations, `elasticity` 0..1
  // how far each swing goes back past the start.
  TweenRef PunchScale(SceneObject& target, vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
  // Moves `value` to `to`. `value` must live as long as `owner` (a field of one of its
  // components): the tween dies with `owner`, so it never writes to a value that is gone.
  TweenRef Value(SceneObject& owner, float& value, float to, float duration);

  // Tweens configured on an object under an identifier (a TweenAnimation component):
  // rewinds them to their start and plays them again.
  void Restart(SceneObject& target, std::string_view id);

  void Kill(TweenHandle h, bool complete = false);
  void KillTarget(const SceneObject& target);
  bool IsActive(TweenHandle h) const;
  size_t activeCount() const;

  void Advance(float dt);

private:
  friend class TweenRef;
  // NOTE: a tween is two rows at the same place of two lists: what every frame's step reads and
  // writes, and what is read only when it starts, loops over or is looked up (and, for a punch,
  // its shape). The frame's pass streams the first list alone: 72 bytes a tween instead of 112.
  struct Tween {
    Ref<SceneObject> target; // null once the object is destroyed: the tween is over
    vec3 from{0.0f};
    vec3 to{0.0f};
    float elapsed = 0.0f;
    float duration = 0.0f;
    int loops = 1; // -1 endless
    int loopsDone = 0;
    TweenKind kind = TweenKind::Move;
    RotateMode mode = RotateMode::Fast;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool dead = false;
  };
  struct Setup {
    uint64_t id = 0;
    float delay = 0.0f;
    int vibrato = 10;
    float elasticity = 1.0f;
    vec3 endValue{0.0f};    // as asked; `to` is derived when the tween starts
    float* value = nullptr; // TweenKind::Value only
  };
  static constexpr size_t kNowhere = SIZE_MAX;
  TweenRef Add(SceneObject& target, TweenKind kind, vec3 to, float duration);
  size_t Find(uint64_t id) const; // the place of the running tween, else kNowhere
  static bool IsOver(const Tween& t) { return t.dead || !t.target; }
  void Step(size_t place, float dt); // one frame of a running tween
  void Begin(size_t place);
  vec3 Read(size_t place) const;
  void Apply(size_t place, float progress);
  void Write(SceneObject& o, TweenKind kind, vec3 v);
  void Write(size_t place, vec3 v);

  Engine* engine_;
  std::vector<Tween> tweens_;
  std::vector<Setup> setups_; // one per tween, at the same place
  uint64_t nextId_ = 1;
};

} // namespace engine
