#include "game/frontend/menu_shop.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/engine.hpp"

namespace game {

void AddToWallet(engine::Engine& engine, const char* key, std::int32_t amount) {
  const std::int64_t total = std::int64_t{engine.prefs().GetInt(key)} + amount;
  const std::int64_t top = std::numeric_limits<std::int32_t>::max();
  engine.prefs().SetInt(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, top)));
}

void DeductFromWallet(engine::Engine& engine, const char* key, std::int32_t amount) {
  const std::int64_t total = std::int64_t{engine.prefs().GetInt(key)} - amount;
  engine.prefs().SetInt(key, static_cast<std::int32_t>(std::max<std::int64_t>(total, 0)));
}

void MenuShop::Buy(int stars, int price) {
  if (engine().prefs().GetInt("Coins") < price) {
    StartCoroutine(NotEnoughCoins());
    return;
  }
  AddToWallet(engine(), "Stars", stars);
  DeductFromWallet(engine(), "Coins", price);
}

engine::Sequence MenuShop::NotEnoughCoins() {
  // The same short beat as the in-game store before its notice.
  co_await engine::WaitSeconds(0.1f);
  if (noticeText)
    noticeText->SetText(kNotEnoughCoins);
  if (notEnoughCoinsNotice)
    notEnoughCoinsNotice->SetActive(true);
}

void MenuShop::CloseNotice() {
  if (notEnoughCoinsNotice)
    notEnoughCoinsNotice->SetActive(false);
}

} // namespace game
