#include "game/frontend/game_ending.hpp"

#include "engine/core/scene_object.hpp"
#include "game/preference_keys.hpp"

namespace game {

void GameEnding::Announce(engine::Engine& engine, int levels) {
  if (engine.FindObjectOfType<GameEnding>() != nullptr)
    return; // going on twice from the last win screen announces it once
  engine::SceneObject& root = engine.CreateObject("GameEnding");
  auto& ending = root.AddComponent<GameEnding>();
  ending.levelsWon = levels;
  ending.coins = engine.prefs().GetInt(prefkey::kCoins, 0);
  ending.stars = engine.prefs().GetInt(prefkey::kStars, 0);
  engine.DontDestroyOnLoad(root);
}

GameEnding* GameEnding::Take(engine::Engine& engine) {
  GameEnding* ending = engine.FindObjectOfType<GameEnding>();
  if (ending != nullptr)
    engine.Destroy(ending->gameObject()); // read now, gone at the end of the frame
  return ending;
}

std::string EndingHeadline(int levelsWon) {
  if (levelsWon == 1)
    return "You cleared the level!";
  return "You cleared all " + std::to_string(levelsWon) + " levels!";
}

} // namespace game
