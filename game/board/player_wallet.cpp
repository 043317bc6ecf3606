#include <cstdint>
#include <string>

#include "engine/core/engine.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/wallet.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

int Player::totalCoins = 0;
int Player::totalStars = 0;

namespace {
engine::Text* WalletLabel(bool coins) {
  GameController* gc = GameController::Instance.get();
  if (!gc || !gc->uiManager)
    return nullptr;
  return coins ? gc->uiManager->coinsNum : gc->uiManager->starNum;
}
} // namespace

void Player::SaveCoins(int coinsNum, bool isAdd) {
  const int total = ChangeWalletTotal(engine().prefs(), prefkey::kCoins,
                                      isAdd ? coinsNum : -std::int64_t{coinsNum});
  if (engine::Text* label = WalletLabel(true))
    label->SetText(std::to_string(total));
  totalCoins = total;
}

void Player::SaveStars(int starNum, bool isAdd) {
  const int total = ChangeWalletTotal(engine().prefs(), prefkey::kStars,
                                      isAdd ? starNum : -std::int64_t{starNum});
  if (engine::Text* label = WalletLabel(false))
    label->SetText(std::to_string(total));
  totalStars = total;
}

} // namespace game
