#pragma once
// The game-play scene ("GamePlay", build index 3): the levels and their tiles, the piece, the
// die on its platform, the heads-up display, the pop-ups, the store, the settings screen, the
// cameras and the scenery, wired the way the game's components expect them.
#include <memory>
#include <string>

#include "game/content/level_content.hpp"

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 3;

// Builds the scene into `engine` (called by the scene manager at a load).
void BuildGamePlayScene(engine::Engine& engine, const GameContent& content);

// Registers "GamePlay" with `content`, which every later load of the scene reads.
void RegisterGamePlayScene(engine::Engine& engine,
                           const std::shared_ptr<const GameContent>& content);

// Reads the content from `assetsDir` and registers the scene; on bad content nothing is
// registered and the error comes back.
std::optional<ContentError> RegisterGamePlayScene(engine::Engine& engine,
                                                  const std::string& assetsDir);

} // namespace game
