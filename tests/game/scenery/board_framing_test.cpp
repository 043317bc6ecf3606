/*
 * Checks that the board stays framed when the screen changes shape. The test projects each tile of
 * the first level through the main camera and counts those inside the band the framing reports,
 * then turns the screen to landscape and back and counts again.
 */
#include "game/scenery/board_framing.hpp"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "game/board/tile.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using testing_support::GamePlayFixture;

engine::SceneObject& EnvironmentCamera(GamePlayFixture& f) {
  return f.harness().Get("EnvironmentCamera");
}

// How many of the level's tile centres the main camera shows in the band the framing keeps.
int TilesInFreeArea(GamePlayFixture& f) {
  const auto* framing = f.harness().FindComponent<game::BoardFraming>();
  const engine::Camera* camera = f.engine().mainCamera();
  const engine::ScreenRect area = framing->FreeArea();
  int inside = 0;
  const size_t tiles = f.content().levels[0].tiles.size();
  for (size_t i = 0; i < tiles; ++i) {
    const vec3 s =
        camera->WorldToScreenPoint(f.tile(static_cast<int>(i))->gameObject().WorldPosition());
    // Each comparison result adds 0 or 1, and a centre right on the border counts as inside.
    inside += s.x >= area.min.x && s.x <= area.max.x && s.y >= area.min.y && s.y <= area.max.y;
  }
  return inside;
}

// A window turned from portrait to landscape and back frames the ring again each time.
TEST(BoardFraming, ATurnedScreenFramesTheRingAgain) {
  GamePlayFixture f;
  ASSERT_TRUE(f.StepToObjective());
  const size_t tiles = f.content().levels[0].tiles.size();
  ASSERT_EQ(TilesInFreeArea(f), static_cast<int>(tiles));
  const vec3 portrait = EnvironmentCamera(f).WorldPosition();
  f.engine().screenWidth = 1920;
  f.engine().screenHeight = 1080;
  f.harness().Step(2);
  EXPECT_NE(EnvironmentCamera(f).WorldPosition(), portrait) << "the camera moved";
  EXPECT_EQ(TilesInFreeArea(f), static_cast<int>(tiles));
  f.engine().screenWidth = 1080;
  f.engine().screenHeight = 1920;
  f.harness().Step(2);
  // The same screen size must give the same camera position to within a thousandth of a unit, so
  // the framing may not drift or build on where the camera stood before.
  EXPECT_LT(glm::length(EnvironmentCamera(f).WorldPosition() - portrait), 1e-3f);
}

} // namespace
