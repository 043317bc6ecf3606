// The cached world transform: it follows every change of an object's own values and of its
// ancestors', and it is bit for bit the value a walk up the parents computes.
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::mat4;
using engine::quat;
using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::kFrame;
using engine_tests::QuietEngine;

// The world matrix as an uncached walk up the parents computes it.
mat4 WalkedWorld(const engine::SceneObject& o) {
  // The parent's matrix goes on the left, so a point is taken through the object's own transform
  // first and the root's last. Floating-point results depend on the order of multiplication, so
  // the bitwise comparisons below need this grouping.
  return o.parent() ? WalkedWorld(*o.parent()) * o.LocalMatrix() : o.LocalMatrix();
}

// Compares bytes, not values: == would take 0.0 and -0.0 as equal and let a slightly stale matrix
// pass.
void ExpectSameBits(const mat4& a, const mat4& b) {
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(mat4)), 0) << "the cached matrix differs from the walk";
}

// A board, tile and marker three levels deep, with an offset at each level, a turn in the middle
// and a scale at the leaf. The engine is declared first because members are built in order: the
// references after it are initialised from objects it creates.
struct Chain {
  QuietEngine e;
  engine::SceneObject& root = e.CreateObject("board");
  engine::SceneObject& mid = root.CreateChild("tile");
  engine::SceneObject& leaf = mid.CreateChild("marker");
  Chain() {
    root.localPosition = vec3(1.0f, 0.0f, 0.0f);
    mid.localPosition = vec3(0.0f, 2.0f, 0.0f);
    mid.SetLocalEulerAngles(vec3(0.0f, 90.0f, 0.0f));
    leaf.localPosition = vec3(0.0f, 0.0f, -3.0f);
    leaf.localScale = vec3(2.0f);
  }
};

TEST(WorldTransformCache, AChildFollowsEveryChangeOfAnAncestor) {
  // Each edit is made after the leaf's world values were read (and so cached).
  struct Case {
    const char* label;
    void (*edit)(Chain&);
    // Cases are expected to alter the leaf's matrix unless they say otherwise. False only skips
    // that check; it does not demand that the matrix stay the same.
    bool movesTheLeaf = true;
  };
  // The lambdas capture nothing, so they convert to plain function pointers. The minus zero case
  // matters because -0.0f == 0.0f: a cache that compared its inputs by value would miss the edit,
  // though the walk would use the new bits.
  const Case cases[] = {
      {"root moved", [](Chain& c) { c.root.localPosition = vec3(5.0f, 1.0f, -2.0f); }},
      {"root turned", [](Chain& c) { c.root.SetLocalEulerAngles(vec3(30.0f, 0.0f, 10.0f)); }},
      {"root scaled", [](Chain& c) { c.root.localScale = vec3(0.5f, 3.0f, 1.0f); }},
      {"middle moved", [](Chain& c) { c.mid.localPosition.y = -4.0f; }},
      {"middle set in world", [](Chain& c) { c.mid.SetWorldPosition(vec3(7.0f, 7.0f, 7.0f)); }},
      {"leaf itself moved", [](Chain& c) { c.leaf.localPosition.z = 9.0f; }},
      {"zero turned to minus zero", [](Chain& c) { c.root.localPosition.y = -0.0f; }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    // A fresh chain for each case keeps one edit from hiding or adding to another.
    Chain c;
    // These three reads fill the cached matrix, rotation and scale before the edit. Without them
    // the later reads would compute everything for the first time, and a stale cache could not
    // show.
    const mat4 before = c.leaf.WorldMatrix();
    (void)c.leaf.WorldRotation();
    (void)c.leaf.LossyScale();
    k.edit(c);
    ExpectSameBits(c.leaf.WorldMatrix(), WalkedWorld(c.leaf));
    EXPECT_EQ(c.leaf.WorldPosition(), vec3(WalkedWorld(c.leaf)[3]));
    // Multiplied from the root down, matching the order of the matrix walk. Quaternion products do
    // not commute, and regrouping them could change the last bits.
    const quat walkedRotation = c.root.localRotation * c.mid.localRotation * c.leaf.localRotation;
    const quat cachedRotation = c.leaf.WorldRotation();
    EXPECT_EQ(std::memcmp(&walkedRotation, &cachedRotation, sizeof(quat)), 0);
    // The lossy scale is the product of the three scales axis by axis; the turn of the middle
    // object plays no part in it.
    EXPECT_EQ(c.leaf.LossyScale(), c.root.localScale * c.mid.localScale * c.leaf.localScale);
    if (k.movesTheLeaf) {
      const mat4 after = c.leaf.WorldMatrix();
      EXPECT_NE(std::memcmp(&before, &after, sizeof(mat4)), 0)
          << "the edit changes the leaf's world matrix";
    }
  }
}

TEST(WorldTransformCache, APlaceInTheWorldIsFoundThroughTheParentAsItIsNow) {
  // The leaf is placed once (so its parent's inverse is cached), the chain changes, and the
  // leaf is placed again at the same world point.
  struct Case {
    const char* label;
    void (*edit)(Chain&);
  };
  const Case cases[] = {
      {"parent moved", [](Chain& c) { c.mid.localPosition.x = 4.0f; }},
      {"parent turned", [](Chain& c) { c.mid.SetLocalEulerAngles(vec3(0.0f, 0.0f, 45.0f)); }},
      {"parent scaled", [](Chain& c) { c.mid.localScale = vec3(2.0f, 0.5f, 1.0f); }},
      {"grandparent moved", [](Chain& c) { c.root.localPosition = vec3(-3.0f, 1.0f, 2.0f); }},
      {"nothing changed", [](Chain&) {}},
  };
  const vec3 target(3.0f, -1.0f, 2.0f);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Chain c;
    c.leaf.SetWorldPosition(target);
    k.edit(c);
    c.leaf.SetWorldPosition(target);
    // The expected local position is the world point taken through the inverse of the parent's
    // walked matrix. The fourth component is 1 so that the parent's translation counts.
    const vec3 walked = vec3(glm::inverse(WalkedWorld(c.mid)) * engine::vec4(target, 1.0f));
    EXPECT_EQ(std::memcmp(&c.leaf.localPosition, &walked, sizeof(vec3)), 0)
        << "the parent's inverse as an uncached walk makes it";
    // Going through the inverse and back rounds, so the world point is compared with a tolerance
    // while the local position above must match bit for bit.
    ExpectNear(c.leaf.WorldPosition(), target, 1e-5f);
  }
}

TEST(WorldTransformCache, TheStampChangesOnlyWhenTheWorldTransformDoes) {
  Chain c;
  const uint64_t first = c.leaf.worldStamp();
  EXPECT_EQ(c.leaf.worldStamp(), first) << "nothing changed";
  // Assigning an equal value must not count as a change, so the stamp has to depend on the values
  // and not on the write.
  c.mid.localPosition = c.mid.localPosition; // written back unchanged
  EXPECT_EQ(c.leaf.worldStamp(), first);
  c.root.localPosition.x += 1.0f;
  const uint64_t moved = c.leaf.worldStamp();
  EXPECT_NE(moved, first);
  // Moving the root moves the middle object too, so both have new world transforms, yet their
  // stamps must differ.
  EXPECT_NE(c.mid.worldStamp(), moved) << "stamps never repeat, even between objects";
}

TEST(WorldTransformCache, ATweenedParentCarriesItsChildFrameByFrame) {
  QuietEngine e;
  auto& dice = e.CreateObject("dice");
  auto& face = dice.CreateChild("face");
  face.localPosition = vec3(0.0f, 0.5f, 0.0f);
  // This read caches the face's position before the tween starts, so every later frame has an
  // older value to replace.
  ExpectNear(face.WorldPosition(), vec3(0.0f, 0.5f, 0.0f));
  e.tweens.LocalMoveY(dice, 2.0f, 1.0f).SetEase(engine::Ease::Linear);
  // The matrix is checked after each step, so a frame in which the parent moved and the child
  // lagged would fail. The tween has finished by the last step: the face's own 0.5 plus the
  // parent's 2 gives 2.5.
  for (int i = 0; i < 45; ++i) {
    e.Step(kFrame);
    ExpectSameBits(face.WorldMatrix(), WalkedWorld(face));
  }
  ExpectNear(face.WorldPosition(), vec3(0.0f, 2.5f, 0.0f));
}

TEST(WorldTransformCache, ANewObjectInTheSlotOfADestroyedParentIsNotMistakenForIt) {
  QuietEngine e;
  auto& old = e.CreateObject("old board");
  old.localPosition = vec3(10.0f, 0.0f, 0.0f);
  auto& oldTile = old.CreateChild("tile");
  ExpectNear(oldTile.WorldPosition(), vec3(10.0f, 0.0f, 0.0f));
  e.Destroy(old);
  // The destroy takes effect at the end of the frame, so this step is what frees the objects. The
  // references old and oldTile must not be used after it.
  e.Step(kFrame);
  // A new hierarchy, likely in the freed memory: its values are its own.
  for (int i = 0; i < 8; ++i) {
    auto& board = e.CreateObject("board");
    // The height differs each round, so a value kept from an earlier board would show: in round 3
    // the tile must be at (1, 3, 0), not at height 2.
    board.localPosition = vec3(0.0f, static_cast<float>(i), 0.0f);
    auto& tile = board.CreateChild("tile");
    tile.localPosition = vec3(1.0f, 0.0f, 0.0f);
    ExpectNear(tile.WorldPosition(), vec3(1.0f, static_cast<float>(i), 0.0f));
    ExpectSameBits(tile.WorldMatrix(), WalkedWorld(tile));
    e.Destroy(board);
    e.Step(kFrame);
  }
}

} // namespace
