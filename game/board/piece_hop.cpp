#include "game/board/piece_hop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "game/board/player.hpp"

namespace game {

namespace {
const engine::vec3 kTileDip{0.12f, -0.35f, 0.12f};
constexpr float kPi = 3.14159265f;
constexpr float kSettlePerSecond = 12.0f; // how fast a body left in the air comes down
} // namespace

void PieceHop::Start() {
  player_ = gameObject().GetComponent<Player>();
  last_ = gameObject().WorldPosition();
  if (body != nullptr)
    restY_ = body->localPosition.y;
}

void PieceHop::Update() {
  if (body == nullptr || player_ == nullptr)
    return;
  const engine::vec3 now = gameObject().WorldPosition();
  const float step = glm::distance(now, last_);
  last_ = now;
  const engine::SceneObject* target = player_->target;
  if (player_->isWalking() && target != nullptr && target != leg_) {
    // A new tile to walk to: one hop covers the way from the tile just reached to it.
    legLength_ = std::max(0.5f, glm::distance(now, target->WorldPosition()));
    travelled_ = 0.0f;
    leg_ = target;
  }
  if (step > 1e-5f && player_->isWalking()) {
    travelled_ += step;
    lift_ = std::max(0.0f, height * std::sin(kPi * std::min(travelled_ / legLength_, 1.0f)));
  } else if (lift_ > 0.0f) {
    // Stopped, or walking on past the last tile: the body comes down.
    lift_ = std::max(
        0.0f, lift_ - lift_ * std::min(1.0f, kSettlePerSecond * engine().time.deltaTime) - 0.002f);
  }
  if (!player_->isWalking())
    leg_ = nullptr;
  body->localPosition.y = restY_ + lift_;
}

void PieceHop::Landed(engine::SceneObject& tile) {
  // A dip starts from the tile's own size, so two landings in a row never leave it shrunk.
  engine().tweens.Kill(tileDip_);
  tile.localScale = engine::vec3(1.0f);
  tileDip_ = engine().tweens.PunchScale(tile, kTileDip, 0.3f, 1, 1.0f);
}

} // namespace game
