// The board the scene builds: the die's resting orientations against the reading zone, the
// tiles with their used-marker overlays, the piece and the dice islands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/geometry.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/board/die_faces.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/piece_hop.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/scenes/scene_art.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using testing_support::GamePlayFixture;
using testing_support::GamePlayOptions;

// The face colliders the zone overlaps with the die resting at `height` in orientation `euler`.
std::vector<std::string> FacesInZone(GamePlayFixture& f, engine::vec3 euler, float height) {
  // The die is posed in place and never put back, so each call starts from the pose the last one
  // left. Only y is written; x and z stay where the scene put them.
  engine::SceneObject& die = *f.diceObject();
  die.SetLocalEulerAngles(euler);
  die.localPosition.y = height;
  // The zone's box is read in world space at the moment of the call, so the zone must already
  // stand in its final place.
  const engine::Obb zone =
      f.harness().Get("DiceCheckZone").GetComponent<engine::BoxCollider>()->WorldBox();
  std::vector<std::string> faces;
  // The faces are tried from Side1 to Side6, so the list comes out in number order and can be
  // compared as a whole.
  for (int i = 1; i <= 6; ++i) {
    engine::SceneObject* face = die.FindChild("Side" + std::to_string(i));
    if (face && engine::Overlaps(zone, face->GetComponent<engine::BoxCollider>()->WorldBox()))
      faces.push_back(face->name());
  }
  return faces;
}

// Comparing with a list of exactly one name fails both when the right face misses the zone and
// when a neighbour reaches in as well. For k = 0 the list must be just Side1.
TEST(GamePlayBoard, EachRestingOrientationPutsItsOwnFaceInTheZone) {
  GamePlayFixture f;
  f.harness().Step(); // the platform's place is final after the first frame
  const auto& pos = f.content().tuning.dicePos;
  // This stops the test before the loop indexes six entries of a shorter list.
  ASSERT_GE(pos.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE("pos[" + std::to_string(k) + "]");
    EXPECT_EQ(FacesInZone(f, pos[k], 0.01f),
              std::vector<std::string>{"Side" + std::to_string(k + 1)});
  }
}

// The same orientations as the resting ones are used with only the height changed from 0.01 to 4,
// so it is the height that keeps the faces out.
TEST(GamePlayBoard, RaisedDieReachesNoFaceOfTheZone) {
  GamePlayFixture f;
  for (const engine::vec3& euler : f.content().tuning.dicePos)
    EXPECT_TRUE(FacesInZone(f, euler, 4.0f).empty());
}

// The two functions are checked as inverses through the same table. Side2 is k = 1 and reads 5, so
// asking for the face of 5 steps must give back index 1. ForceRoll-style tests need this to hold
// for each of the six values. No scene is built because both are called without an object.
TEST(GamePlayBoard, RestingOrientationsWalkOneFiveFourThreeTwoSix) {
  // The reading of pos[k] walks the piece this many tiles.
  const int expected[6] = {1, 5, 4, 3, 2, 6};
  for (int k = 0; k < 6; ++k) {
    const int walked = game::DiceCheckZoneScript::ValueOfFace("Side" + std::to_string(k + 1));
    EXPECT_EQ(walked, expected[k]) << "pos[" << k << "]";
    EXPECT_EQ(game::FaceForSteps(expected[k]), k);
  }
}

TEST(GamePlayBoard, TilesFollowTheContentWithAHiddenMarkerAsFirstChild) {
  GamePlayFixture f;
  const game::LevelContent& content = f.content().levels[0];
  game::Level* level = f.controller()->levels[0];
  // The sizes must agree first, since the loop uses one index for both lists.
  ASSERT_EQ(level->tiles.size(), content.tiles.size());
  for (size_t i = 0; i < content.tiles.size(); ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    game::Tile& tile = *level->tiles[i];
    EXPECT_EQ(tile.tileType, content.tiles[i].kind);
    EXPECT_EQ(tile.rewardType, content.tiles[i].reward);
    EXPECT_EQ(tile.punishmentType, content.tiles[i].punishment);
    EXPECT_EQ(tile.textureType, content.tiles[i].texture);
    EXPECT_EQ(tile.clueText, content.tiles[i].clue);
    // The content's position is flat: its x is the world x and its y becomes the world z. A
    // position of (2, 5) therefore stands at x = 2, z = 5; the world height is not compared.
    const engine::vec3 p = tile.gameObject().WorldPosition();
    EXPECT_FLOAT_EQ(p.x, content.tiles[i].position->x);
    EXPECT_FLOAT_EQ(p.z, content.tiles[i].position->y);
    // The marker is taken by place, not by name, so a child added ahead of it would break this
    // lookup. It is inactive at the start, and its mesh sits one level down, on its own first
    // child.
    engine::SceneObject* marker = tile.gameObject().GetChild(0);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf());
    ASSERT_NE(marker->GetChild(0), nullptr);
    EXPECT_NE(marker->GetChild(0)->GetComponent<engine::MeshRenderer>(), nullptr);
  }
}

// The level index counts from 0, so 4 plays the fifth level. The levels and the islands are
// switched by the same index, and index 4 keeps the test apart from a scene that simply leaves its
// first entry on.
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
  // The positions are compared exactly, height included, so the piece must be put on the very
  // point of the tile and not merely near it.
  EXPECT_EQ(f.player()->gameObject().WorldPosition(), f.tile(0)->gameObject().WorldPosition());
}

TEST(GamePlayBoard, PlatformAndDieAppearWithTheObjective) {
  GamePlayFixture f;
  f.harness().Step();
  // The platform may be hidden through a parent, so the state in the hierarchy is asked and not
  // its own flag.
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
  // The braces make one initializer list, which compiles only while these five fields share one
  // pointer type.
  for (auto* fx : {p.MudEffect, p.WaterEffect, p.RockEffect, p.LavaEffect, p.GrassEffect})
    EXPECT_NE(fx, nullptr);
}

// The pip count the die's mesh shows on its face that points up in the world.
int CountOnTop(const engine::SceneObject& die) {
  const auto* r = die.GetComponent<engine::MeshRenderer>();
  // The normals are stored in the mesh's own space, so they are turned by the die's world rotation
  // before they are compared with up.
  const engine::quat rotation = die.WorldRotation();
  engine::vec2 uv(0.0f);
  int n = 0;
  for (const engine::Vertex& v : r->mesh->vertices) {
    // A unit normal passes 0.99 only within about 8 degrees of straight up, so a die leaning on an
    // edge has no top face at all.
    if ((rotation * v.normal).y > 0.99f) {
      uv += v.uv;
      ++n;
    }
  }
  // Without a flat face the division below would be by zero. 0 is no pip count, so the caller's
  // comparison fails with a value that tells a tilted die from a wrong face.
  if (n == 0)
    return 0;
  uv /= static_cast<float>(n); // the middle of the face's cell of the 3 x 2 grid
  // The counts run along the rows, three to a row. A middle of (0.5, 0.75) gives row int(1.5) = 1
  // and column int(1.5) = 1, so 1 * 3 + 1 + 1 = 5. Using the middle keeps the truncation away from
  // the cell borders, where a corner could fall into the next cell.
  return static_cast<int>(uv.y * 2.0f) * 3 + static_cast<int>(uv.x * 3.0f) + 1;
}

// Wherever the die comes to rest, the face on top shows the number of tiles the piece then
// walks.
TEST(GamePlayBoard, TheDiesTopFaceShowsTheStepsThePieceWalks) {
  for (int steps = 1; steps <= 6; ++steps) {
    GamePlayOptions options;
    options.levelIndex = 3; // rolls land on the resting orientations, not a script
    // Each roll gets a scene of its own, so the die and the piece start from the same place for
    // all six values.
    GamePlayFixture f(std::move(options));
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    ASSERT_TRUE(f.StepUntilIdle());
    f.ForceRoll(steps);
    ASSERT_TRUE(f.TapDice()) << f.lastError();
    game::Player* piece = f.player();
    // The walk begins after the landing, so this is the moment at which the die's pose can be read
    // against the roll.
    ASSERT_TRUE(f.harness().StepUntil([piece] { return piece->isWalking(); }, 20.0));
    const engine::SceneObject& die = *f.diceObject();
    EXPECT_EQ(CountOnTop(die), steps) << "a roll of " << steps << " (0: no face lies flat on top)";
    // The count above comes from texture coordinates alone. It matches what is seen only if the
    // die wears the texture those cells belong to.
    EXPECT_EQ(die.GetComponent<engine::MeshRenderer>()->sharedMaterial()->texture,
              game::scene_art::DieFacesTexture());
  }
}

// The normals are used in the mesh's own space here, so the result does not depend on how the die
// happens to lie.
TEST(GamePlayBoard, OppositeFacesOfTheDieAddUpToSeven) {
  GamePlayFixture f;
  const auto* r = f.diceObject()->GetComponent<engine::MeshRenderer>();
  for (const engine::vec3 axis :
       {engine::vec3(1, 0, 0), engine::vec3(0, 1, 0), engine::vec3(0, 0, 1)}) {
    int counts[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const engine::vec3 n = side == 0 ? axis : -axis;
      engine::vec2 uv(0.0f);
      int k = 0;
      for (const engine::Vertex& v : r->mesh->vertices) {
        if (glm::dot(v.normal, n) > 0.99f) {
          uv += v.uv;
          ++k;
        }
      }
      // A face has four corners of its own. The division by 4 relies on that, and a shared or
      // missing vertex would shift the middle.
      ASSERT_EQ(k, 4);
      uv /= 4.0f;
      // The cell is numbered as in CountOnTop. A middle of (0.5, 0.25) counts 2 and one of (0.5,
      // 0.75) counts 5, which is a pair that adds up to 7.
      counts[side] = static_cast<int>(uv.y * 2.0f) * 3 + static_cast<int>(uv.x * 3.0f) + 1;
    }
    EXPECT_EQ(counts[0] + counts[1], 7) << axis.x << axis.y << axis.z;
  }
}

// A tile's label is a picture of its kind; only the start, key and exit tiles add a word.
TEST(GamePlayBoard, TileLabelsShowThePictureOfTheirKindAndAWordWhereOneHelps) {
  const struct {
    game::TileType kind;
    const char* picture;
    const char* caption;
  } cases[] = {{game::TileType::START_TILE, "tile_start", "START"},
               {game::TileType::KEY, "tile_key", "KEY"},
               {game::TileType::EXITDOOR, "tile_exit", "EXIT"},
               {game::TileType::CLUE, "tile_clue", ""},
               {game::TileType::REWARD, "tile_reward", ""},
               {game::TileType::PUNISHMENT, "tile_punishment", ""}};
  GamePlayFixture f;
  // The tally starts at zero and is checked at the end, so a kind that no level uses cannot pass
  // unnoticed.
  int seen[std::size(cases)] = {};
  for (game::Level* level : f.controller()->levels) {
    for (game::Tile* tile : level->tiles) {
      const engine::SceneObject* label = tile->gameObject().FindChild("Label");
      ASSERT_NE(label, nullptr);
      for (size_t c = 0; c < std::size(cases); ++c) {
        // A tile of a kind outside the table needs only to have a label; its picture is not looked
        // at.
        if (cases[c].kind != tile->tileType)
          continue;
        ++seen[c];
        const auto* image = label->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << cases[c].picture;
        // The sprites are compared by identity, so the label must hold the very sprite that the
        // lookup by name returns.
        EXPECT_EQ(image->sprite, game::scene_art::SpriteNamed(cases[c].picture));
        EXPECT_NE(image->sprite->picture, nullptr) << cases[c].picture;
        EXPECT_FALSE(image->raycastTarget);
        // The picture and the word are two components of one object, and a tile without a word
        // still carries a text component with an empty string.
        EXPECT_EQ(label->GetComponent<engine::Text>()->text(), cases[c].caption);
      }
    }
  }
  for (size_t c = 0; c < std::size(cases); ++c)
    EXPECT_GT(seen[c], 0) << "the levels have a tile of kind " << cases[c].picture;
}

// The piece's poses follow the parameters the piece itself sets: it hops while it walks.
TEST(GamePlayBoard, ThePieceHopsOncePerTileWhileItWalksAndRestsWhileItWaits) {
  GamePlayFixture f({.levelIndex = 3});
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  ASSERT_TRUE(f.StepUntilIdle());
  const auto& hop = *f.player()->gameObject().GetComponent<game::PieceHop>();
  EXPECT_EQ(hop.lift(), 0.0f) << "waiting: on the ground";
  f.ForceRoll(3);
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  game::Player* piece = f.player();
  ASSERT_TRUE(f.harness().StepUntil([piece] { return piece->isWalking(); }, 20.0));
  // Count the hops: each one rises above half the hop's height and comes back down.
  int hops = 0;
  // Remembers whether the current hop has been counted, from one frame to the next.
  bool up = false;
  // The piece starts on tile 0, so a roll of 3 ends on tile 3.
  const engine::SceneObject& landing = f.tile(3)->gameObject();
  float lowestTile = 1.0f;
  ASSERT_TRUE(f.harness().StepUntil(
      [&] {
        // The tile gives way for a moment only, so its height is sampled on each step and the
        // lowest value kept.
        lowestTile = std::min(lowestTile, landing.localScale.y);
        // This must run before the flag is updated, as the count goes up on the step where the
        // flag is still down and the lift has passed half.
        if (!up && hop.lift() > 0.5f * hop.height)
          ++hops;
        // Two thresholds keep one hop from counting twice. With a height of 1 the flag rises above
        // 0.5 and drops only at 0.1 or lower, so a lift that goes 0.6, 0.4, 0.6 is still one hop.
        up = up ? hop.lift() > 0.1f * hop.height : hop.lift() > 0.5f * hop.height;
        return !piece->isWalking();
      },
      20.0));
  EXPECT_EQ(hops, 3) << "one hop for each tile of the walk";
  EXPECT_EQ(hop.lift(), 0.0f) << "landed";
  EXPECT_LT(lowestTile, 0.85f) << "the tile it stopped on gave under it";
  EXPECT_EQ(landing.localScale, engine::vec3(1.0f)) << "and sprang back";
  EXPECT_EQ(f.tile(2)->gameObject().localScale, engine::vec3(1.0f)) << "a tile passed stays";
}

} // namespace
