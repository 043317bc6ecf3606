// The main menu's living backdrop comes to rest when the player leaves the menu alone, so that
// a menu left open draws nothing new, and a touch wakes it.
#include <gtest/gtest.h>

#include "game/frontend/menu_backdrop.hpp"
#include "game/scenery/water_movement.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

struct Backdrop {
  engine::quat board;
  engine::vec3 die;
  float sea;
  bool operator==(const Backdrop&) const = default;
};

Backdrop Look(FrontEnd& f) {
  return {f.h.Get("MenuBoard").localRotation, f.h.Get("MenuDie").localPosition,
          f.h.Get("MenuSea").GetComponent<game::WaterMovement>()->yOffset()};
}

TEST(MenuBackdrop, MovesWhileThePlayerIsThereRestsWhenLeftAloneAndWakesOnATouch) {
  FrontEnd f;
  f.ToMainMenu();
  const auto& motion = *f.h.FindComponent<game::MenuBackdropMotion>();

  const Backdrop first = Look(f);
  f.h.StepSeconds(1.0);
  EXPECT_FALSE(Look(f) == first) << "the board turns and the sea flows while the menu is new";

  f.h.StepSeconds(motion.restAfterSeconds + motion.easeSeconds + 0.5);
  EXPECT_EQ(motion.liveliness(), 0.0f);
  const Backdrop resting = Look(f);
  f.h.StepSeconds(5.0);
  EXPECT_TRUE(Look(f) == resting) << "a menu left alone changes nothing, frame after frame";

  // A touch where there is nothing to press still counts: the player is back.
  f.h.TapScreen({5.0f, 5.0f});
  f.h.StepSeconds(1.0);
  EXPECT_GT(motion.liveliness(), 0.0f);
  EXPECT_FALSE(Look(f) == resting);
}

} // namespace
