// The board the scene builds: the die's resting orientations against the reading zone, the
// tiles with their used-marker overlays, the piece and the dice islands.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/geometry.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;
using testing_support::GamePlayOptions;

// The face colliders the zone overlaps with the die resting at `height` in orientation `euler`.
std::vector<std::string> FacesInZone(GamePlayFixture& f, engine::vec3 euler, float height) {
  engine::SceneObject& die = *f.diceObject();
  die.SetLocalEulerAngles(euler);
  die.localPosition.y = height;
  const engine::Obb zone =
      f.harness().Get("DiceCheckZone").GetComponent<engine::BoxCollider>()->WorldBox();
  std::vector<std::string> faces;
  for (int i = 1; i <= 6; ++i) {
    engine::SceneObject* face = die.FindChild("Side" + std::to_string(i));
    if (face && engine::Overlaps(zone, face->GetComponent<engine::BoxCollider>()->WorldBox()))
      faces.push_back(face->name());
  }
  return faces;
}

TEST(GamePlayBoard, EachRestingOrientationPutsItsOwnFaceInTheZone) {
  GamePlayFixture f;
  f.harness().Step(); // the platform's place is final after the first frame
  const auto& pos = f.content().tuning.dicePos;
  ASSERT_GE(pos.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE("pos[" + std::to_string(k) + "]");
    EXPECT_EQ(FacesInZone(f, pos[k], 0.01f),
              std::vector<std::string>{"Side" + std::to_string(k + 1)});
  }
}

TEST(GamePlayBoard, RaisedDieReachesNoFaceOfTheZone) {
  GamePlayFixture f;
  for (const engine::vec3& euler : f.content().tuning.dicePos)
    EXPECT_TRUE(FacesInZone(f, euler, 4.0f).empty());
}

TEST(GamePlayBoard, RestingOrientationsWalkOneFiveFourThreeTwoSix) {
  // The reading of pos[k] walks the piece this many tiles (the zone's value, then the swap of
  // 1 and 6 in MovePlayer).
  const int expected[6] = {1, 5, 4, 3, 2, 6};
  for (int k = 0; k < 6; ++k) {
    const int value = game::DiceCheckZoneScript::ValueOfFace("Side" + std::to_string(k + 1));
    const int walked = value == 6 ? 1 : value == 1 ? 6 : value;
    EXPECT_EQ(walked, expected[k]) << "pos[" << k << "]";
    EXPECT_EQ(testing_support::OrientationForSteps(expected[k]), k);
  }
}

TEST(GamePlayBoard, TilesFollowTheContentWithAHiddenMarkerAsFirstChild) {
  GamePlayFixture f;
  const game::LevelContent& content = f.content().levels[0];
  game::Level* level = f.controller()->levels[0];
  ASSERT_EQ(level->tiles.size(), content.tiles.size());
  for (size_t i = 0; i < content.tiles.size(); ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    game::Tile& tile = *level->tiles[i];
    EXPECT_EQ(tile.tileType, content.tiles[i].kind);
    EXPECT_EQ(tile.rewardType, content.tiles[i].reward);
    EXPECT_EQ(tile.punishmentType, content.tiles[i].punishment);
    EXPECT_EQ(tile.textureType, content.tiles[i].texture);
    EXPECT_EQ(tile.clueText, content.tiles[i].clue);
    const engine::vec3 p = tile.gameObject().WorldPosition();
    EXPECT_FLOAT_EQ(p.x, content.tiles[i].position->x);
    EXPECT_FLOAT_EQ(p.z, content.tiles[i].position->y);
    engine::SceneObject* marker = tile.gameObject().GetChild(0);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf());
    ASSERT_NE(marker->GetChild(0), nullptr);
    EXPECT_NE(marker->GetChild(0)->GetComponent<engine::MeshRenderer>(), nullptr);
  }
}

TEST(GamePlayBoard, OnlyThePlayedLevelAndItsIslandAreShown) {
  GamePlayFixture f({.levelIndex = 4});
  f.harness().Step();
  auto* gc = f.controller();
  for (size_t i = 0; i < gc->levels.size(); ++i)
    EXPECT_EQ(gc->levels[i]->gameObject().activeSelf(), i == 4) << "level " << i;
  ASSERT_EQ(gc->diceLands.size(), 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(gc->diceLands[i]->activeSelf(), i == 4) << "island " << i;
  EXPECT_EQ(f.currentTileIndex(), 0);
  EXPECT_EQ(f.player()->gameObject().WorldPosition(), f.tile(0)->gameObject().WorldPosition());
}

TEST(GamePlayBoard, PlatformAndDieAppearWithTheObjective) {
  GamePlayFixture f;
  f.harness().Step();
  EXPECT_FALSE(f.controller()->dicePlatform->activeInHierarchy());
  ASSERT_TRUE(f.StepToObjective());
  EXPECT_TRUE(f.diceObject()->activeInHierarchy());
  EXPECT_NE(f.controller()->dicePlatform->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST(GamePlayBoard, PieceCarriesAgentAnimatorMaterialsAndEffects) {
  GamePlayFixture f;
  game::Player& p = *f.player();
  ASSERT_NE(p.ai, nullptr);
  EXPECT_FLOAT_EQ(p.ai->speed, f.content().tuning.playerSpeed);
  EXPECT_NE(p.playerAnimation, nullptr);
  EXPECT_EQ(p.lockTilesMaterials.size(), 3u);
  for (auto* fx : {p.MudEffect, p.WaterEffect, p.RockEffect, p.LavaEffect, p.GrassEffect})
    EXPECT_NE(fx, nullptr);
}

} // namespace
