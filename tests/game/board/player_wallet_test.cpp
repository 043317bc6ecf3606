/*
 * Checks how the player's coin and star balances change. Each change starts from the balance in
 * the preference store, is held between zero and the largest 32-bit integer, and ends in three
 * places that must agree: the store, the on-screen readout and a static total. One test runs a
 * table of changes, each on a fresh board, and the other sets store and static total apart to show
 * which one counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "game/board/player.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/board_fixture.hpp"

namespace {

using board_test::Board;

constexpr int kMax = std::numeric_limits<int32_t>::max();

struct WalletCase {
  const char* name;
  // With no value the key is never written, so the case starts from a missing balance, which
  // counts as zero: adding 500 gives 500.
  std::optional<int> stored;
  bool coins;
  bool add;
  int amount;
  int total;
};

TEST(Player, WalletChangesAreSavedShownAndMirrored) {
  const WalletCase cases[] = {
      {"first coins", std::nullopt, true, true, 500, 500},
      {"deduction below zero", 30, true, false, 50, 0},
      {"one star", 4, false, true, 1, 5},
      {"exact price", 5, false, false, 5, 0},
      {"addition at the top saturates", kMax - 10, true, true, 100, kMax},
      {"largest addition saturates", kMax, false, true, kMax, kMax},
      {"deducting a negative amount saturates", kMax, true, false, -5, kMax},
      {"a negative addition stops at zero", 3, true, true, -50, 0},
  };
  for (const WalletCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    const char* key = c.coins ? "Coins" : "Stars";
    if (c.stored)
      b.h.prefs().SetInt(key, *c.stored);
    if (c.coins)
      c.add ? b.player->AddCoins(c.amount) : b.player->DeductCoins(c.amount);
    else
      c.add ? b.player->AddStars(c.amount) : b.player->DeductStars(c.amount);
    EXPECT_EQ(b.h.prefs().GetInt(key), c.total);
    EXPECT_EQ((c.coins ? b.ui->readouts->coinsNum : b.ui->readouts->starNum)->text(),
              std::to_string(c.total));
    EXPECT_EQ(c.coins ? game::Player::totalCoins : game::Player::totalStars, c.total);
  }
}

TEST(Player, WalletReadsTheStoreNotItsMirror) {
  Board b;
  // The two sources disagree on purpose: 10 + 5 gives 15 from the store, while a sum built on the
  // static total would give 1005.
  game::Player::totalCoins = 1000;
  b.h.prefs().SetInt("Coins", 10);
  b.player->AddCoins(5);
  EXPECT_EQ(b.h.prefs().GetInt("Coins"), 15);
  EXPECT_EQ(game::Player::totalCoins, 15);
}

} // namespace
