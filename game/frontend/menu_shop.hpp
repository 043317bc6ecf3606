#pragma once
// The main menu's shop: the five star packages, paid with coins from the wallet in the
// preference store (no level is loaded here), and its own notice when the coins do not do.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class MenuShop : public engine::Component {
public:
  // ---- scene ----
  engine::SceneObject* notEnoughCoinsNotice = nullptr; // a one-button notice, hidden
  engine::Text* noticeText = nullptr;

  void Buy_1_Star() { Buy(1, 50); }
  void Buy_3_Stars() { Buy(3, 100); }
  void Buy_5_Stars() { Buy(5, 200); }
  void Buy_10_Stars() { Buy(10, 300); }
  void Buy_15_Stars() { Buy(15, 400); }
  void CloseNotice();

  static constexpr const char* kNotEnoughCoins = "You don't have enough coins";

private:
  void Buy(int stars, int price);
  [[nodiscard]] engine::Sequence NotEnoughCoins();
};

// The wallet's totals in the preference store, as the game-play scene keeps them: additions
// stop at the largest 32-bit value, deductions at 0.
void AddToWallet(engine::Engine& engine, const char* key, std::int32_t amount);
void DeductFromWallet(engine::Engine& engine, const char* key, std::int32_t amount);

} // namespace game
