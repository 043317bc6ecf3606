#pragma once
// The main menu's shop: the star packages, paid with coins from the wallet in the
// preference store (no level is loaded here), and its own notice when the coins do not do.
#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/store_offers.hpp"

namespace game {

class MenuShop : public engine::Component {
public:
  // ---- scene ----
  engine::SceneObject* notEnoughCoinsNotice = nullptr; // a one-button notice, hidden
  engine::Text* noticeText = nullptr;

  void BuyStarPackage(const StarPackage& package);
  void CloseNotice();

  static constexpr const char* kNotEnoughCoins = "You don't have enough coins";

private:
  [[nodiscard]] engine::Sequence NotEnoughCoins();
};

} // namespace game
