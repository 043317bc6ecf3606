// The cameras and scenery the scene builds: the board in view on every level, the camera
// hand-over at the level start, and the scenery components wired.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/tile.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenery/virtual_camera_manager.hpp"
#include "game/scenery/water_movement.hpp"
#include "game/scenery/way_point_follower.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;

// Between the footer (and the re-roll button above it) and the objective band under the header.
constexpr float kLowestTileY = 260.0f;
// Screen y grows upwards from the bottom of a 1920 high screen, so the upper limit is 1920 - 400 =
// 1520 and tiles may lie between 260 and 1520.
constexpr float kHighestTileY = 1920.0f - 400.0f;

TEST(GamePlayWorld, EveryLevelsTilesAndTheDieAreInViewBetweenTheBars) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    GamePlayFixture f({.levelIndex = index});
    ASSERT_TRUE(f.StepToObjective()); // the environment camera is live by then
    EXPECT_EQ(f.engine().FindObjectOfType<engine::CameraBrain>()->live(),
              f.controller()->cameraManager->environmentCamera);
    const engine::Camera& cam = *f.engine().mainCamera();
    for (game::Tile* t : f.controller()->currentLevel->tiles) {
      const engine::vec3 s = cam.WorldToScreenPoint(t->gameObject().WorldPosition());
      // A point behind the camera can still project to an x and y within range, so the depth is
      // checked as well.
      EXPECT_GT(s.z, 0.0f);
      // The screen is 1080 wide, with its middle at 540, so this leaves 40 at each side. It is the
      // tile's origin that is measured, not its corners.
      EXPECT_GT(s.x, 40.0f) << t->gameObject().name();
      EXPECT_LT(s.x, 1040.0f) << t->gameObject().name();
      EXPECT_GT(s.y, kLowestTileY) << t->gameObject().name();
      EXPECT_LT(s.y, kHighestTileY) << t->gameObject().name();
    }
    const engine::vec3 die = cam.WorldToScreenPoint(f.diceObject()->WorldPosition());
    EXPECT_NEAR(die.x, 540.0f, 5.0f);
    EXPECT_GT(die.y, 800.0f);
    EXPECT_LT(die.y, 1300.0f);
  }
}

TEST(GamePlayWorld, LevelsAfterTheSixthPlayWithTheBoardAndTheDieInView) {
  // A copy, so that the levels added here don't reach the asset content itself.
  game::GameContent content = GamePlayFixture::AssetContent();
  // With six levels in the assets, index 6 repeats the sixth level and index 7 the fourth.
  content.levels.push_back(content.levels[5]);
  content.levels.push_back(content.levels[3]);
  for (int index : {6, 7}) {
    SCOPED_TRACE("level index " + std::to_string(index));
    GamePlayFixture f({.content = content, .levelIndex = index});
    ASSERT_TRUE(f.StepToObjectiveAndClose());
    EXPECT_EQ(f.engine().FindObjectOfType<engine::CameraBrain>()->live(),
              f.controller()->cameraManager->environmentCamera);
    EXPECT_FLOAT_EQ(f.controller()->cameraSettings->horizontalFoV, 47.19f);
    ASSERT_LT(static_cast<size_t>(index), f.controller()->diceLands.size());
    EXPECT_TRUE(f.controller()->diceLands[static_cast<size_t>(index)]->activeSelf());
    const engine::Camera& cam = *f.engine().mainCamera();
    for (int walk = 0; walk < 4; ++walk) {
      // Rolls are forced to 1, so the walks don't depend on chance and the die is looked at again
      // after each short move.
      f.ForceRoll(1);
      ASSERT_TRUE(f.TapDice()) << "walk " << walk << ": " << f.lastError();
      ASSERT_TRUE(f.StepUntilIdle()) << "walk " << walk;
      const engine::vec3 die = cam.WorldToScreenPoint(f.diceObject()->WorldPosition());
      EXPECT_NEAR(die.x, 540.0f, 5.0f) << "walk " << walk;
      EXPECT_GT(die.y, 800.0f) << "walk " << walk;
      EXPECT_LT(die.y, 1300.0f) << "walk " << walk;
      // Whatever the tile opened is answered before the next roll.
      f.harness().StepSeconds(1.5);
      // Closing one popup can open another, so this repeats until none is open. A failed click
      // leaves the test through ASSERT instead of looping forever on the same popup.
      while (game::UiPopUp* p = f.OpenPopup())
        ASSERT_TRUE(f.ClickPopupButton(p)) << f.lastError();
    }
  }
}

TEST(GamePlayWorld, PieceCamerasOutrankTheEnvironmentUntilTheHandOver) {
  struct Case {
    int levelIndex;
    double handOverSeconds;
    const char* firstCamera;
  };
  // Level 1 hands over after 1.0 s and level 5 after 0.5 s, and each starts on a different camera.
  for (const Case c : {Case{0, 1.0, "PlayerCamera"}, Case{4, 0.5, "LevelTwoPlayerCam"}}) {
    SCOPED_TRACE(c.firstCamera);
    GamePlayFixture f({.levelIndex = c.levelIndex});
    auto* brain = f.engine().FindObjectOfType<engine::CameraBrain>();
    f.harness().Step();
    ASSERT_NE(brain->live(), nullptr);
    EXPECT_EQ(brain->live()->gameObject().name(), c.firstCamera);
    // The extra 0.1 s puts the check past the hand-over: 1.1 s for the first case, 0.6 s for the
    // second.
    f.harness().StepSeconds(c.handOverSeconds + 0.1);
    EXPECT_EQ(brain->live()->gameObject().name(), "EnvironmentCamera");
  }
}

TEST(GamePlayWorld, FieldOfViewFollowsTheLevel) {
  GamePlayFixture f({.levelIndex = 4});
  f.harness().Step(2);
  auto* settings = f.controller()->cameraSettings;
  EXPECT_FLOAT_EQ(settings->horizontalFoV, 47.19f);
  // The lens holds the vertical angle, which follows from the horizontal one on a 1080 by 1920
  // screen: 2 * atan(tan(47.19 / 2) * 1920 / 1080) = 2 * atan(0.4368 * 1.7778), about 75.66
  // degrees.
  EXPECT_NEAR(settings->_camera->lens.fieldOfView, 75.66f, 0.01f);
}

TEST(GamePlayWorld, SceneryIsWired) {
  GamePlayFixture f;
  f.harness().StepSeconds(1.0);
  int followers = 0;
  for (auto& root : f.engine().sceneRoots()) {
    // Only direct children of the scene roots are searched, so a follower moved onto a root or
    // deeper down would no longer be counted.
    for (auto& child : root->children()) {
      if (auto* w = child->GetComponent<game::WayPointFollower>()) {
        ++followers;
        EXPECT_FALSE(w->Waypoints.empty()) << child->name();
      }
    }
  }
  EXPECT_GE(followers, 2);
  auto* water = f.harness().Get("Sea").GetComponent<game::WaterMovement>();
  ASSERT_NE(water, nullptr);
  EXPECT_GT(water->yOffset(), 0.9f);
  engine::SceneObject* ice = f.ui()->IceExploder;
  ASSERT_NE(ice, nullptr);
  // The ice starts hidden, yet its components can be looked up while it is inactive, which the
  // wiring checks below rely on.
  EXPECT_FALSE(ice->activeSelf());
  ASSERT_NE(ice->GetComponent<game::ExplodeIce>(), nullptr);
  EXPECT_EQ(ice->GetComponent<game::ExplodeIce>()->freezingscreenUi,
            f.ui()->animations->freezingEffect);
}

// A marker rings its tile and points down at it from above.
TEST(GamePlayWorld, HintMarkersRingTheirLevelsKeyAndDoorUnderAnArrow) {
  GamePlayFixture f({.levelIndex = 4});
  f.harness().Step();
  game::UiManager& ui = *f.ui();
  game::Tile* key = nullptr;
  game::Tile* door = nullptr;
  for (game::Tile* t : f.controller()->currentLevel->tiles) {
    if (t->tileType == game::TileType::KEY)
      key = t;
    if (t->tileType == game::TileType::EXITDOOR)
      door = t;
  }
  ASSERT_TRUE(key && door);
  // Offsets are taken from the tile's own position, so the check works wherever the tile lies:
  // both parts must sit within 0.01 of its centre sideways, the ring 0.15 to 0.5 above it and the
  // arrow more than 1 above.
  auto above = [](engine::SceneObject* marker, game::Tile* t) {
    const engine::vec3 tile = t->gameObject().WorldPosition();
    const engine::vec3 ring = marker->FindChild("HintRing")->WorldPosition() - tile;
    const engine::vec3 arrow = marker->FindChild("HintArrow")->WorldPosition() - tile;
    return std::abs(ring.x) < 0.01f && std::abs(ring.z) < 0.01f && ring.y > 0.15f &&
           ring.y < 0.5f && std::abs(arrow.x) < 0.01f && std::abs(arrow.z) < 0.01f &&
           arrow.y > 1.0f;
  };
  // KeyHintOf and ExitDoorHintOf take the level number, so levelIndex 4 is asked for as 5.
  EXPECT_TRUE(above(ui.hints->KeyHintOf(5), key));
  EXPECT_TRUE(above(ui.hints->ExitDoorHintOf(5), door));
  EXPECT_FALSE(ui.hints->KeyHintOf(5)->activeSelf());
  EXPECT_FALSE(ui.hints->ExitDoorHintOf(5)->activeSelf());
}

} // namespace

namespace {

// The grown die, its island and the ice that locks it stay clear of every level's ring.
TEST(GamePlayWorld, TheDieItsIslandAndItsIceStayInsideEveryRing) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    GamePlayFixture f({.levelIndex = index});
    ASSERT_TRUE(f.StepToObjectiveAndClose());
    float innerEdge = 1e9f;
    for (game::Tile* t : f.controller()->currentLevel->tiles) {
      const engine::vec3 p = t->gameObject().WorldPosition();
      const auto* slab = t->gameObject().GetComponent<engine::MeshRenderer>();
      // The half diagonal is the furthest a slab's corner gets from its centre, however it is
      // turned about the vertical axis. Half sizes of 0.3 and 0.4 give 0.5, so a tile centred 3
      // from the middle leaves 2.5 free.
      const float halfDiagonal =
          glm::length(engine::vec2(slab->mesh->boundsMax.x, slab->mesh->boundsMax.z));
      innerEdge = std::min(innerEdge, glm::length(engine::vec2(p.x, p.z)) - halfDiagonal);
    }
    // How far from the centre a box (by its corners) or a round island (by its radius) reaches.
    enum class Outline { Box, Round };
    // Half sizes of 0.3 and 0.4 reach 0.5 as a box but 0.4 as a round island. Adding the object's
    // own distance from the centre gives the furthest it could extend in any direction. Taking
    // only boundsMax relies on a mesh centred on its origin.
    auto reach = [](const engine::SceneObject& o, Outline outline = Outline::Box) {
      const auto* r = o.GetComponent<engine::MeshRenderer>();
      const engine::vec3 c = o.WorldPosition();
      const engine::vec3 extent = glm::abs(r->mesh->boundsMax) * o.localScale;
      const float out = outline == Outline::Round ? std::max(extent.x, extent.z)
                                                  : glm::length(engine::vec2(extent.x, extent.z));
      return glm::length(engine::vec2(c.x, c.z)) + out;
    };
    const engine::SceneObject* island = nullptr;
    for (const engine::SceneObject* land : f.controller()->diceLands)
      island = land->activeSelf() ? land : island;
    ASSERT_NE(island, nullptr);
    EXPECT_LT(reach(*island, Outline::Round), innerEdge);
    EXPECT_LT(reach(*f.diceObject()), innerEdge);
    EXPECT_LT(reach(*f.ui()->IceExploder), innerEdge);
  }
}

} // namespace

namespace {

// The freeze's ice block wraps the die where it rests, the die wholly inside it.
TEST(GamePlayWorld, TheIceWrapsTheRestingDie) {
  GamePlayFixture f({.levelIndex = 4});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  // Corners come from position and scaled bounds, with no rotation, so the comparison holds for
  // objects aligned with the axes.
  auto box = [](const engine::SceneObject& o, engine::vec3& low, engine::vec3& high) {
    const auto* r = o.GetComponent<engine::MeshRenderer>();
    low = o.WorldPosition() + r->mesh->boundsMin * o.localScale;
    high = o.WorldPosition() + r->mesh->boundsMax * o.localScale;
  };
  engine::vec3 iceLow, iceHigh, dieLow, dieHigh;
  box(*f.ui()->IceExploder, iceLow, iceHigh);
  box(*f.diceObject(), dieLow, dieHigh);
  // Both faces are compared on each axis, so ice that is large enough but off centre still fails.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LT(iceLow[axis], dieLow[axis]) << "axis " << axis;
    EXPECT_GT(iceHigh[axis], dieHigh[axis]) << "axis " << axis;
  }
}

} // namespace
