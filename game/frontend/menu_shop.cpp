/*
 * Sells star packages against the stored coin total. A purchase changes both wallet totals, while
 * a shortage leaves them alone and starts a delayed notice that CloseNotice hides.
 */
#include "game/frontend/menu_shop.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/board/wallet.hpp"
#include "game/preference_keys.hpp"

namespace game {

void MenuShop::BuyStarPackage(const StarPackage& package) {
  // An exact balance is enough: 50 coins buy a package priced 50 and leave none.
  if (engine().prefs().GetInt(prefkey::kCoins) < package.price) {
    StartCoroutine(NotEnoughCoins());
    return;
  }
  ChangeWalletTotal(engine().prefs(), prefkey::kStars, package.stars);
  ChangeWalletTotal(engine().prefs(), prefkey::kCoins, -package.price);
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
