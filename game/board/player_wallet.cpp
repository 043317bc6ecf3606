/*
 * Changes the player's saved coins and stars. Both savers go through one helper, which updates the
 * stored total, shows it on the matching label and returns it for the static copy, so store,
 * display and copy agree after each call.
 */
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/wallet.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

thread_local int Player::totalCoins = 0;
thread_local int Player::totalStars = 0;

namespace {
enum class Purse { Coins, Stars };

engine::Text* WalletLabel(Purse purse) {
  // Saving also works with no level on screen: a null label skips the display, not the storing.
  GameController* gc = LiveController();
  if (!gc || !gc->uiManager)
    return nullptr;
  return purse == Purse::Coins ? gc->uiManager->readouts->coinsNum
                               : gc->uiManager->readouts->starNum;
}

// Stores the changed total, shows it on the wallet's label and returns it.
int SaveAndShow(engine::PreferenceStore& prefs, Purse purse, int amount, bool isAdd) {
  // Widened before the sign is flipped, because the lowest int has no positive counterpart in 32
  // bits.
  const int total =
      ChangeWalletTotal(prefs, purse == Purse::Coins ? prefkey::kCoins : prefkey::kStars,
                        isAdd ? amount : -std::int64_t{amount});
  if (engine::Text* label = WalletLabel(purse))
    ShowCounterTotal(*label, total); // a counter of the display rolls to it
  return total;
}
} // namespace

void Player::SaveCoins(int coinsNum, bool isAdd) {
  totalCoins = SaveAndShow(engine().prefs(), Purse::Coins, coinsNum, isAdd);
}

void Player::SaveStars(int starNum, bool isAdd) {
  totalStars = SaveAndShow(engine().prefs(), Purse::Stars, starNum, isAdd);
}

} // namespace game
