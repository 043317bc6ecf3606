/*
 * Checks how a tile picks up its first child as unlockTiles when it becomes active, and what it
 * logs when there is none.
 */
#include "game/board/tile.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "tests/support/game_harness.hpp"

namespace {

TEST(Tile, EnablingReadsTheFirstChildAgain) {
  testing_support::GameHarness h;
  auto& o = h.engine().CreateObject("Tile");
  auto& first = o.CreateChild("First");
  o.SetActive(false);
  // Added while the object is inactive, so the lookup under test comes from the SetActive(true)
  // that follows.
  auto& tile = o.AddComponent<game::Tile>();
  o.SetActive(true);
  EXPECT_EQ(tile.unlockTiles, &first);

  o.SetActive(false);
  h.engine().Destroy(first);
  h.Step(); // destroyed at the end of the frame
  auto& replacement = o.CreateChild("Replacement");
  o.SetActive(true);
  EXPECT_EQ(tile.unlockTiles, &replacement);
}

TEST(Tile, TileWithoutAChildIsReported) {
  testing_support::GameHarness h;
  auto& o = h.engine().CreateObject("Bare");
  // This object is already active, so the report is expected without stepping a frame.
  auto& tile = o.AddComponent<game::Tile>();
  EXPECT_EQ(tile.unlockTiles, nullptr);
  EXPECT_TRUE(h.log().Contains("Tile 'Bare' has no child"));
}

} // namespace
