#pragma once
// Shows the coins and stars the player holds, as stored in the preference store.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class WalletDisplay : public engine::Component {
public:
  engine::Text* coinsText = nullptr;
  engine::Text* starsText = nullptr;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

private:
  // Labels are rewritten only when a total changed.
  void Refresh();
  std::int64_t shownCoins_ = -1;
  std::int64_t shownStars_ = -1;
};

} // namespace game
