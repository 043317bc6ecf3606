#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

int Player::totalCoins = 0;
int Player::totalStars = 0;

namespace {
// Reads the stored total, applies the change and stores the result. A total never goes below
// zero and never wraps past the largest 32-bit value.
int SaveTotal(engine::PreferenceStore& prefs, std::string_view key, int amount, bool isAdd) {
  const int64_t stored = prefs.GetInt(key, 0);
  const int64_t changed = isAdd ? stored + amount : stored - amount;
  const int64_t kept = std::clamp<int64_t>(changed, 0, std::numeric_limits<int32_t>::max());
  prefs.SetInt(key, static_cast<int32_t>(kept));
  return static_cast<int>(kept);
}

engine::Text* WalletLabel(bool coins) {
  GameController* gc = GameController::Instance.get();
  if (!gc || !gc->uiManager)
    return nullptr;
  return coins ? gc->uiManager->coinsNum : gc->uiManager->starNum;
}
} // namespace

void Player::SaveCoins(int coinsNum, bool isAdd) {
  const int total = SaveTotal(engine().prefs(), "Coins", coinsNum, isAdd);
  if (engine::Text* label = WalletLabel(true))
    label->SetText(std::to_string(total));
  totalCoins = total;
}

void Player::SaveStars(int starNum, bool isAdd) {
  const int total = SaveTotal(engine().prefs(), "Stars", starNum, isAdd);
  if (engine::Text* label = WalletLabel(false))
    label->SetText(std::to_string(total));
  totalStars = total;
}

} // namespace game
