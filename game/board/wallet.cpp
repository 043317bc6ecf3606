/*
 * Changes a stored total and keeps it within range before it is written back.
 */
#include "game/board/wallet.hpp"

#include <algorithm>
#include <limits>

#include "engine/prefs/preference_store.hpp"

namespace game {

// The sum is made in 64 bits before clamping: 30 - 50 gives 0, and 2147483600 + 100 gives
// 2147483647.
std::int32_t WalletTotalAfter(std::int64_t stored, std::int64_t change) {
  constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(stored + change, 0, top));
}

std::int32_t ChangeWalletTotal(engine::PreferenceStore& prefs, std::string_view key,
                               std::int64_t change) {
  const std::int32_t total = WalletTotalAfter(prefs.GetInt(key, 0), change);
  prefs.SetInt(key, total);
  return total;
}

} // namespace game
