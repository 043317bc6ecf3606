#pragma once
// The game-play scene's content: the levels with their tiles (assets/levels.json) and the tuning
// values (assets/tuning.json). Both are checked when they are read; a file that cannot be used
// gives a ContentError naming the file, the level, the tile and what was expected, and nothing
// of it is used. The tuning is read by tuning_content, the level rules are level_rules', and the
// file and JSON reading is content_json's.
#include <string>
#include <string_view>
#include <vector>

#include "game/content/content_error.hpp"
#include "game/content/level_rules.hpp"
#include "game/content/tuning_content.hpp"

namespace game {

struct GameContent {
  std::vector<LevelContent> levels;
  TuningContent tuning;
};

// {"levels": [...]}; `file` names the source in errors.
ContentResult<std::vector<LevelContent>> ParseLevels(std::string_view text, std::string_view file,
                                                     const TuningContent& tuning);
// One document holding both: {"levels": [...], "tuning": {...}}.
ContentResult<GameContent> ParseContent(std::string_view text, std::string_view file);
// assetsDir/tuning.json, then assetsDir/levels.json (whose circle layout uses the tuning).
ContentResult<GameContent> LoadContent(const std::string& assetsDir);
// A tuning file of its own, read and checked as LoadContent reads tuning.json.
ContentResult<TuningContent> LoadTuning(const std::string& path);
// A levels file of its own ({"levels": [...]}), read and checked as LoadContent reads
// levels.json: edited levels tried before they ship.
ContentResult<std::vector<LevelContent>> LoadLevels(const std::string& path,
                                                    const TuningContent& tuning);

} // namespace game
