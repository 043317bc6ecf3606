#pragma once
// The wallet's totals (coins, stars) in the preference store, as every store and reward keeps
// them: a total never goes below zero and never wraps past the largest 32-bit value.
#include <cstdint>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

// `stored` changed by `change`, kept within 0 and the largest 32-bit value.
std::int32_t WalletTotalAfter(std::int64_t stored, std::int64_t change);
// Reads the total under `key`, applies `change`, stores and returns the result.
std::int32_t ChangeWalletTotal(engine::PreferenceStore& prefs, std::string_view key,
                               std::int64_t change);

} // namespace game
