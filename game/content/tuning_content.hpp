#pragma once
// The tuning values of the game (assets/tuning.json): the die's size and resting orientations,
// the piece's speeds, the board's circle spacing, the camera's field of view and blend, the
// loading screens' speed, and the economy (what the stores sell, what a refill costs). Checked
// when read; ValidateTuning holds the rules.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/board/store_offers.hpp"
#include "game/content/content_error.hpp"

namespace game {

struct TuningContent {
  // The die's resting orientations, Euler degrees: pos[k] rests face "Side(k+1)" on the zone.
  std::vector<engine::vec3> dicePos;
  float diceSize = 1.4f;
  float playerSpeed = 5.0f;
  float playerAngularSpeed = 720.0f;
  float tileSpacing = 2.4f; // for levels given without positions
  float horizontalFoV = 38.55f;
  float cameraBlendTime = 1.5f;
  float loadingSpeed = 0.5f;          // read by the loading screens
  Economy economy = DefaultEconomy(); // a file without an "economy" section sells these
};

// Bounds of the economy: as many rows as each store's panel lays out, and amounts the wallet's
// 32-bit totals hold many times over.
inline constexpr size_t kMaxStoreRows = 8;
inline constexpr int kMaxPrice = 1000000;
inline constexpr int kMaxAdsPerOffer = 100;

inline constexpr size_t kDiceOrientations = 6;
inline constexpr float kMaxEulerDegrees = 3600.0f; // ten turns either way

ContentResult<TuningContent> ParseTuning(std::string_view text, std::string_view file);
// The rules a tuning must keep, also for tuning built in code: six resting orientations that
// each rest a different face down, and a circle spacing beyond the piece's reach.
std::optional<ContentError> ValidateTuning(const TuningContent& tuning, std::string_view file);

namespace content {
// The tuning object of a document, read at `at` and checked.
std::optional<ContentError> ReadTuning(const nlohmann::json& j, const Place& at, TuningContent& t);
} // namespace content

} // namespace game
