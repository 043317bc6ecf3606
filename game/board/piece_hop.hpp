#pragma once
// The piece hops from tile to tile as it walks: its body rises and lands once for every tile
// the walk passes, in step with the walk (the path agent moves the piece as before; only the
// body is lifted). The tile a walk ends on gives a little under the landing.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

class Player;

class PieceHop : public engine::Component {
public:
  engine::SceneObject* body = nullptr; // lifted; its resting height is where the scene put it
  float height = 0.45f;

  // The walk ended on `tile`: it dips and springs back.
  void Landed(engine::SceneObject& tile);
  // How high the body is lifted now.
  float lift() const { return lift_; }

  void Start() override;
  void Update() override;

private:
  Player* player_ = nullptr;
  const engine::SceneObject* leg_ = nullptr; // the tile the piece walks to
  engine::vec3 last_{0.0f};
  float legLength_ = 1.0f;
  float travelled_ = 0.0f;
  float restY_ = 0.0f;
  float lift_ = 0.0f;
  engine::TweenHandle tileDip_;
};

} // namespace game
