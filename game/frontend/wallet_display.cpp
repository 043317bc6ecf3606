#include "game/frontend/wallet_display.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/preference_keys.hpp"

namespace game {

namespace {
void Show(engine::Text* label, std::int64_t& shown, std::int32_t total) {
  if (!label || shown == total)
    return;
  shown = total;
  label->SetText(std::to_string(total));
}
} // namespace

void WalletDisplay::Refresh() {
  Show(coinsText, shownCoins_, engine().prefs().GetInt(prefkey::kCoins));
  Show(starsText, shownStars_, engine().prefs().GetInt(prefkey::kStars));
}

} // namespace game
