#include "game/frontend/wallet_display.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/counter_flight.hpp"

namespace game {

namespace {
void Show(engine::Text* label, std::int64_t& shown, std::int32_t total) {
  if (!label || shown == total)
    return;
  // The first total shows at once; a change afterwards rolls a counter that has a flight.
  if (shown < 0)
    label->SetText(std::to_string(total));
  else
    ShowCounterTotal(*label, total);
  shown = total;
}
} // namespace

void WalletDisplay::Refresh() {
  Show(coinsText, shownCoins_, engine().prefs().GetInt(prefkey::kCoins));
  Show(starsText, shownStars_, engine().prefs().GetInt(prefkey::kStars));
}

} // namespace game
