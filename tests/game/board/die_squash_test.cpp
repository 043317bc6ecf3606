/*
 * Checks the die's brief change of shape on landing, and that it disturbs neither the reading of
 * the face nor the die's final size. Both tests force a roll of 2 and follow the die's local scale
 * frame by frame, one through a full walk and the other through a re-roll pressed in the middle of
 * the squash.
 */
#include "game/board/die_squash.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;

// The squash lands after the face has come into the reading zone: the roll walks its count
// (level 4: the face is read when the re-roll window closes, long after the squash).
TEST(DieSquash, TheDieSquashesAsItLandsAndItsFaceIsStillRead) {
  // Runs the same roll on the first level and on level 4, where the face is read at a different
  // moment.
  for (const int index : {0, 3}) {
    SCOPED_TRACE(index);
    auto f = Play({Start(), Plain(), Plain(), Key(), Door()}, index);
    ASSERT_TRUE(f->StepToObjectiveAndClose()) << f->lastError();
    engine::SceneObject& die = *f->diceObject();
    f->ForceRoll(2);
    ASSERT_TRUE(f->TapDice()) << f->lastError();
    float smallest = 1.0f;
    float largest = 1.0f;
    game::Player* piece = f->player();
    bool walked = false;
    ASSERT_TRUE(f->harness().StepUntil(
        [&] {
          const engine::vec3 s = die.localScale;
          // Takes the extremes over all three axes, because which local axis points up depends on
          // how the die landed.
          smallest = std::min({smallest, s.x, s.y, s.z});
          largest = std::max({largest, s.x, s.y, s.z});
          // Remembers that a walk was seen. Without it the wait would end at once, as the piece
          // isn't walking before the roll either.
          walked = walked || piece->isWalking();
          return walked && !piece->isWalking();
        },
        20.0));
    EXPECT_LT(smallest, 0.9f) << "squashed along the axis that points up";
    EXPECT_GT(largest, 1.05f) << "and bulging across";
    EXPECT_EQ(f->currentTileIndex(), 2) << "the landed face was read";
    EXPECT_EQ(die.localScale, engine::vec3(1.0f)) << "back to its own size";
  }
}

TEST(DieSquash, ARerollDuringTheLandingLeavesTheDieItsOwnSize) {
  auto f = Play({Start(), Plain(), Plain(), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose()) << f->lastError();
  engine::SceneObject& die = *f->diceObject();
  const auto& squash = *die.GetComponent<game::DieSquash>();
  f->ForceRoll(2);
  ASSERT_TRUE(f->TapDice()) << f->lastError();
  engine::Button& reroll = *f->ui()->DiceReRollCheck;
  // Stops on the first frame found squashing, so the click falls inside the animation.
  ASSERT_TRUE(f->harness().StepUntil([&] { return squash.isSquashing(); }, 5.0));
  ASSERT_TRUE(f->harness().Click(reroll)) << f->harness().lastError();
  f->harness().Step();
  EXPECT_FALSE(squash.isSquashing()) << "the new roll's lift ends the squash";
  EXPECT_EQ(die.localScale, engine::vec3(1.0f));
  f->harness().StepSeconds(0.3);
  EXPECT_EQ(die.localScale, engine::vec3(1.0f)) << "nothing of it plays on in the air";
}

} // namespace
