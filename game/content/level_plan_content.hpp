#pragma once
// Reading a level's plan (what it pays, how its die rolls, its hints, cameras, win screen and
// lessons) from its object in the levels file, and the rules every plan keeps.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "game/board/level_plan.hpp"
#include "game/content/content_error.hpp"
#include "game/content/tuning_content.hpp"

namespace game {

namespace content {
// The plan fields of level object `j` ("reward", "endsWithAd", "rolls", "hints", "camera",
// "tutorial"), each read over `plan`, which holds the defaults.
std::optional<ContentError> ReadLevelPlan(const nlohmann::json& j, const Place& at,
                                          LevelPlan& plan);
} // namespace content

// A plan's rules, also for plans built in code: a reward the wallet can hold, scripted rolls
// that name one of the die's resting orientations, a field of view a camera can take.
std::optional<ContentError> CheckLevelPlan(const LevelPlan& plan, const content::Place& at,
                                           const TuningContent& tuning);

} // namespace game
