/*
 * Keeps a running coin sum on a root object that survives scene loads, created on the first Carry
 * and destroyed by Take.
 */
#include "game/ui/carried_reward.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void CarriedReward::Carry(engine::Engine& engine, int coins) {
  if (coins <= 0)
    return;
  CarriedReward* carried = engine.FindObjectOfType<CarriedReward>();
  if (carried == nullptr) {
    engine::SceneObject& root = engine.CreateObject("CarriedReward");
    engine.DontDestroyOnLoad(root);
    carried = &root.AddComponent<CarriedReward>();
  }
  // Payments add up until taken: 30 and then 20 carry 50.
  carried->coins += coins;
}

int CarriedReward::Take(engine::Engine& engine) {
  CarriedReward* carried = engine.FindObjectOfType<CarriedReward>();
  if (carried == nullptr || carried->isDestroyed())
    return 0;
  const int coins = carried->coins;
  carried->coins = 0;
  engine.Destroy(carried->gameObject());
  return coins;
}

} // namespace game
