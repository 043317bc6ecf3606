// The registry of tile kinds: every kind has its own name, read back as the same kind, and the
// facts the piece, the content reader and the transcript take from it.
#include "game/board/tile_kinds.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::KindOf;
using game::TileType;

TEST(TileKinds, EveryKindHasItsOwnNameAndIsReadBackByIt) {
  // The set holds views and not copies, so the names must outlive this loop.
  std::set<std::string_view> names;
  for (const TileType t : game::AllTileTypes()) {
    EXPECT_TRUE(KindOf(t).known);
    // insert reports false in its second member when the name is already there, which catches two
    // kinds sharing a name.
    EXPECT_TRUE(names.insert(KindOf(t).name).second) << KindOf(t).name << " twice";
    EXPECT_EQ(game::ParseTileType(KindOf(t).name), t) << KindOf(t).name;
  }
  // Pins spelling and order together, so a new or renamed kind must be entered here too.
  EXPECT_EQ(game::TileTypeNames(), "None, START_TILE, KEY, CLUE, REWARD, PUNISHMENT, EXITDOOR");
  EXPECT_EQ(game::ParseTileType("KYE"), std::nullopt);
}

TEST(TileKinds, AValueOutsideTheEnumerationIsNoKind) {
  // A value three past the count belongs to no kind. Looking it up must still return a usable
  // entry, marked as not known.
  const auto stray = static_cast<TileType>(game::kTileTypeCount + 3);
  EXPECT_FALSE(KindOf(stray).known);
  EXPECT_EQ(game::ToString(stray), "out of range");
  EXPECT_FALSE(KindOf(stray).showsUsedMarker) << "a stray value marks nothing";
}

TEST(TileKinds, TheLabelNamesTheParameterOfRewardsAndPunishments) {
  struct Case {
    TileType type;
    game::RewardType reward;
    game::PunishmentType punishment;
    const char* label;
  };
  // Each case passes both parameters, but only the one belonging to the kind may appear. CLUE is
  // given GEMS and GAME_OVER and still reads just "CLUE".
  for (const Case& c : {
           Case{TileType::REWARD, game::RewardType::GEMS, game::PunishmentType::GAME_OVER,
                "REWARD GEMS"},
           Case{TileType::PUNISHMENT, game::RewardType::GEMS,
                game::PunishmentType::MOVE_2_BACKWARDS, "PUNISHMENT MOVE_2_BACKWARDS"},
           Case{TileType::CLUE, game::RewardType::GEMS, game::PunishmentType::GAME_OVER, "CLUE"},
           Case{TileType::KEY, game::RewardType::NONE, game::PunishmentType::NONE, "KEY"},
       }) {
    EXPECT_EQ(game::TileLabel(c.type, c.reward, c.punishment), c.label);
  }
}

} // namespace
