/*
 * Builds small object trees and checks child lookup, inherited activity, transforms and component
 * lookup. Local values are set on parents and children, and the world values derived from them are
 * compared, in both directions for positions. An engine owns the objects, so the tests hold plain
 * references and step it where a destroy has to take effect.
 */
#include "engine/core/scene_object.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec3;
using engine_tests::ExpectNear;
using engine_tests::QuietEngine;

TEST(SceneObject, ChildrenKeepTheirOrderAndAreFoundByName) {
  QuietEngine e;
  auto& board = e.CreateObject("board");
  auto& a = board.CreateChild("tile0");
  auto& b = board.CreateChild("tile1");
  auto& deep = b.CreateChild("marker");
  EXPECT_EQ(board.childCount(), 2u);
  EXPECT_EQ(board.GetChild(0), &a);
  EXPECT_EQ(board.GetChild(1), &b);
  // An index one past the last child gives null, so callers can probe without checking childCount
  // first.
  EXPECT_EQ(board.GetChild(2), nullptr);
  EXPECT_EQ(board.FindChild("tile1"), &b);
  EXPECT_EQ(board.FindChild("marker"), nullptr) << "direct children only";
  EXPECT_EQ(board.FindDescendant("marker"), &deep);
  EXPECT_EQ(deep.parent(), &b);
  EXPECT_TRUE(deep.IsDescendantOf(board));
  EXPECT_FALSE(board.IsDescendantOf(deep));
}

TEST(SceneObject, ActiveInHierarchyNeedsEveryAncestorActive) {
  QuietEngine e;
  auto& root = e.CreateObject("root");
  auto& mid = root.CreateChild("mid");
  auto& leaf = mid.CreateChild("leaf");
  EXPECT_TRUE(leaf.activeInHierarchy());
  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  // The leaf's own flag is untouched by the root's, so activeInHierarchy has to take the ancestors
  // into account.
  EXPECT_TRUE(leaf.activeSelf());
  root.SetActive(true);
  mid.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(root.activeInHierarchy());
}

TEST(SceneObject, WorldTransformComposesParentsAndSetWorldPositionInvertsIt) {
  QuietEngine e;
  auto& parent = e.CreateObject("parent");
  parent.localPosition = {10, 0, 0};
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.localScale = vec3(2.0f);
  auto& child = parent.CreateChild("child");
  child.localPosition = {0, 0, -1}; // one unit forward of an unturned parent
  // Turned 90 degrees about y, the parent's forward (-z) points along -x; scaled by 2.
  ExpectNear(child.WorldPosition(), {8, 0, 0}, 1e-4f);
  ExpectNear(parent.Forward(), {-1, 0, 0}, 1e-4f);
  child.SetWorldPosition({10, 4, 0});
  ExpectNear(child.WorldPosition(), {10, 4, 0}, 1e-4f);
  // Undoing the parent by hand: {10, 4, 0} less its position is {0, 4, 0}, the turn about y leaves
  // that alone, and halving for the scale gives {0, 2, 0}.
  ExpectNear(child.localPosition, {0, 2, 0}, 1e-4f);
  ExpectNear(child.LossyScale(), vec3(2.0f), 1e-4f);
  const engine::quat q = engine::QuatFromEuler({0, 0, 45});
  child.SetWorldRotation(q);
  // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a match
  // as 1.
  EXPECT_NEAR(std::abs(glm::dot(child.WorldRotation(), q)), 1.0f, 1e-5f);
}

TEST(SceneObject, GetComponentFindsTheFirstOfATypeStillAlive) {
  QuietEngine e;
  struct Base : engine::Component {};
  struct Derived : Base {};
  auto& o = e.CreateObject("o");
  auto& first = o.AddComponent<Derived>();
  auto& second = o.AddComponent<Base>();
  // Both components match Base, so the order in which they were added decides.
  EXPECT_EQ(o.GetComponent<Base>(), &first) << "a derived component is one of its base";
  EXPECT_EQ(o.GetComponent<Derived>(), &first);
  auto& child = o.CreateChild("child").AddComponent<Derived>();
  e.Destroy(first);
  // The destroy takes effect in this step. What is left on the object is a plain Base, so a search
  // for Derived has to go on to the child.
  e.Step(engine_tests::kFrame);
  EXPECT_EQ(o.GetComponent<Base>(), &second);
  EXPECT_EQ(o.GetComponent<Derived>(), nullptr);
  EXPECT_EQ(o.GetComponentInChildren<Derived>(), &child);
}

} // namespace
