/*
 * Checks the box and ray geometry: building an oriented box from a local box and a matrix, testing
 * two boxes for overlap, and finding where a ray enters a box. Tables of named cases with
 * hand-worked numbers cover the ordinary and the borderline situations. Random cases and a
 * separate projection test cover the axes made from pairs of edges, where rounding matters most.
 * Touching counts as overlapping throughout, and a ray that starts inside a box hits at 0.
 */
#include "engine/physics/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

namespace engine {
namespace {

constexpr float kHalfDiagonal = 0.70710678f; // half the diagonal of a unit square

// The rotation is applied before the translation, so the box turns about its own centre and the
// centre stays where the caller put it.
Obb Box(glm::vec3 center, glm::vec3 size = glm::vec3(1.0f), glm::mat4 rotation = glm::mat4(1.0f)) {
  return MakeWorldObb(glm::vec3(0.0f), size, glm::translate(glm::mat4(1.0f), center) * rotation);
}

// The axis is normalised here, so callers may pass any non-zero vector such as {1, 2, 3}.
glm::mat4 Rotation(float degrees, glm::vec3 axis) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis));
}

// Independent of the code under test: whether the projections of both boxes onto `axis` are
// apart.
bool ApartOnAxis(const Obb& a, const Obb& b, glm::vec3 axis) {
  axis = glm::normalize(axis);
  // Half the width of a box's shadow on the axis: each half extent weighted by how far its
  // direction leans along the axis. A unit cube seen along (1, 1, 0) gives 0.5 x 0.7071 x 2 =
  // 0.7071.
  const auto radius = [&](const Obb& o) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i)
      r += o.halfExtents[i] * std::abs(glm::dot(o.axes[i], axis));
    return r;
  };
  // Strictly greater, so boxes that just touch are not apart.
  return std::abs(glm::dot(b.center - a.center, axis)) > radius(a) + radius(b);
}

TEST(Overlaps, TableOfPairs) {
  // The turn about z comes first, then the one about y. None of the resulting edges is parallel to
  // an edge of an unturned box.
  const glm::mat4 tilted = Rotation(45.0f, {0, 1, 0}) * Rotation(45.0f, {0, 0, 1});
  const glm::mat4 quarterTurn = Rotation(90.0f, {0, 0, 1});
  const glm::mat4 odd = Rotation(37.0f, {1, 2, 3});
  struct Case {
    const char* name;
    Obb a, b;
    bool overlaps;
  };
  // Borderline cases sit a little to either side of contact. A cube turned by 45 degrees reaches
  // 0.7071 towards the face at 0.5, so contact is at 1.2071 and the cases use 0.01 more and less.
  // In the parallel edge pairs the quarter turn stands the long side of b upright: 0.5 + 1 = 1.5
  // is contact, with 1.6 apart and 1.4 overlapping.
  const Case cases[] = {
      {"same box", Box({0, 0, 0}), Box({0, 0, 0}), true},
      {"apart along x", Box({0, 0, 0}), Box({1.01f, 0, 0}), false},
      {"apart along a diagonal", Box({0, 0, 0}), Box({1.2f, -1.2f, 1.2f}), false},
      {"touching faces", Box({0, 0, 0}), Box({1, 0, 0}), true},
      {"touching edges", Box({0, 0, 0}), Box({1, 1, 0}), true},
      {"overlapping corners", Box({0, 0, 0}), Box({0.9f, 0.9f, 0.9f}), true},
      {"small inside big", Box({0, 0, 0}, glm::vec3(10)), Box({1, 2, 3}), true},
      {"big around small", Box({1, 2, 3}), Box({0, 0, 0}, glm::vec3(10)), true},
      {"long thin boxes crossing", Box({0, 0, 0}, {10, 0.1f, 0.1f}),
       Box({0, 0, 0}, {0.1f, 10, 0.1f}), true},
      {"corner of a turned box just short of a face", Box({0, 0, 0}),
       Box({0.5f + kHalfDiagonal + 0.01f, 0, 0}, glm::vec3(1), Rotation(45, {0, 0, 1})), false},
      {"corner of a turned box into a face", Box({0, 0, 0}),
       Box({0.5f + kHalfDiagonal - 0.01f, 0, 0}, glm::vec3(1), Rotation(45, {0, 0, 1})), true},
      {"only a face of the turned box separates", Box({0, 0, 0}, {2, 0.5f, 1}),
       Box({-0.75f, 0.75f, 0.5f}, {2, 0.5f, 0.25f}, Rotation(40, {1, 2, 3})), false},
      {"edges across, apart", Box({0, 0, 0}), Box({1.25f, 1, 0}, glm::vec3(1), tilted), false},
      {"edges across, overlapping", Box({0, 0, 0}), Box({1, 0.75f, 0}, glm::vec3(1), tilted), true},
      {"parallel edges, apart", Box({0, 0, 0}, {2, 1, 1}),
       Box({0, 1.6f, 0}, {2, 1, 1}, quarterTurn), false},
      {"parallel edges, overlapping", Box({0, 0, 0}, {2, 1, 1}),
       Box({0, 1.4f, 0}, {2, 1, 1}, quarterTurn), true},
      {"same odd rotation, overlapping", Box({0, 0, 0}, glm::vec3(1), odd),
       Box({0.3f, 0.2f, 0.1f}, glm::vec3(1), odd), true},
      {"nearly parallel, overlapping", Box({0, 0, 0}),
       Box({0.5f, 0.5f, 0.5f}, glm::vec3(1), Rotation(0.001f, {1, 1, 0})), true},
      {"nearly parallel, apart", Box({0, 0, 0}),
       Box({0, 0, 1.1f}, glm::vec3(1), Rotation(0.001f, {1, 1, 0})), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
    // Swapping the boxes exchanges whose axes are tried first; the answer must not depend on it.
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
  }
}

TEST(Overlaps, EdgeAxesSeparateWhatNoFaceAxisDoes) {
  const glm::mat4 tilted = Rotation(45.0f, {0, 1, 0}) * Rotation(45.0f, {0, 0, 1});
  const Obb a = Box({0, 0, 0});
  // The separating axis is the cross product of a's z edge and b's second edge. Along it the
  // centres are about 1.598 apart while the two radii add up to about 1.394.
  const Obb b = Box({1.25f, 1, 0}, glm::vec3(1), tilted);
  for (int i = 0; i < 3; ++i) {
    // These confirm the premise: if a face axis already separated the boxes, the final check would
    // say nothing about the edge axes.
    ASSERT_FALSE(ApartOnAxis(a, b, a.axes[i])) << "a's face axis " << i;
    ASSERT_FALSE(ApartOnAxis(a, b, b.axes[i])) << "b's face axis " << i;
  }
  EXPECT_FALSE(Overlaps(a, b));
}

// Quarter turns make edges of the two boxes parallel; rounding in their rotations must not
// turn the near-zero cross products of those edges into separating axes.
TEST(Overlaps, ParallelEdgesOfRotatedBoxesNeverFakeASeparation) {
  // A fixed seed repeats the same sequence on each run, so the case number in a failure message
  // can be looked up again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int n = 0; n < 2000; ++n) {
    // Adding 2 keeps z between 1 and 3, so the axis cannot come out as zero and normalising it is
    // well defined.
    const glm::vec3 axis(unit(random), unit(random), unit(random) + 2.0f);
    const glm::mat4 rotation = Rotation(180.0f * unit(random), axis);
    // Cycles through 0, 90, 180 and 270 degrees.
    const glm::mat4 quarterTurns = Rotation(90.0f * float(n % 4), {0, 0, 1});
    const Obb a = Box({0, 0, 0}, glm::vec3(1), rotation);
    // Within one box size of a's centre along each of a's axes: the cubes overlap.
    const glm::vec3 offset = a.axes * (0.99f * glm::vec3(unit(random), unit(random), unit(random)));
    // The quarter turn is applied in a's own frame, before the shared rotation. The axes of b
    // therefore match those of a up to order, sign and rounding.
    const Obb b = Box(offset, glm::vec3(1), rotation * quarterTurns);
    ASSERT_TRUE(Overlaps(a, b)) << "case " << n;
  }
}

TEST(Intersect, TableOfRays) {
  const Obb unit = Box({0, 0, 0});
  // Turned about y, the cube points an edge at the ray, at z = 0.7071 instead of a face at 0.5.
  const Obb turned = Box({0, 0, 0}, glm::vec3(1), Rotation(45, {0, 1, 0}));
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 1, 0));
  struct Case {
    const char* name;
    Ray ray;
    Obb box;
    // The expected ray parameter at entry, or no value for a miss.
    std::optional<float> t;
  };
  // The result is a multiple of the direction, not a distance: 4.5 units with a direction of
  // length 2 gives 2.25. Along the diagonal, x has to advance 4.5 at 1/sqrt(2) per unit, which
  // gives 4.5 x sqrt(2). For the turned box at x = 0.6 the surface lies at z = 0.7071 - 0.6 =
  // 0.1071, so the ray enters after about 4.893.
  const Case cases[] = {
      {"front face", {{0, 0, 5}, {0, 0, -1}}, unit, 4.5f},
      {"back face", {{0, 0, -5}, {0, 0, 1}}, unit, 4.5f},
      {"off-centre", {{0.3f, -0.4f, 5}, {0, 0, -1}}, unit, 4.5f},
      {"along an edge", {{0.5f, 5, 0.5f}, {0, -1, 0}}, unit, 4.5f},
      {"onto an edge", {{-5, -5, 0}, diagonal}, unit, (5 - 0.5f) * std::sqrt(2.0f)},
      {"grazing an edge", {{-5, -4, 0}, diagonal}, unit, (5 - 0.5f) * std::sqrt(2.0f)},
      {"beside the box", {{2, 0, 5}, {0, 0, -1}}, unit, std::nullopt},
      {"parallel, just outside a face", {{0, 0.51f, 5}, {0, 0, -1}}, unit, std::nullopt},
      {"pointing away", {{0, 0, 5}, {0, 0, 1}}, unit, std::nullopt},
      {"starting inside", {{0.2f, 0.1f, 0}, {1, 0, 0}}, unit, 0.0f},
      {"starting on the surface", {{0, 0, 0.5f}, {0, 0, -1}}, unit, 0.0f},
      {"unscaled direction gives the parameter", {{0, 0, 5}, {0, 0, -2}}, unit, 2.25f},
      {"no direction, outside", {{0, 0, 5}, {0, 0, 0}}, unit, std::nullopt},
      {"no direction, inside", {{0, 0, 0}, {0, 0, 0}}, unit, 0.0f},
      {"turned box, onto its edge", {{0, 0, 5}, {0, 0, -1}}, turned, 5 - kHalfDiagonal},
      {"turned box, where the unturned one is missed",
       {{0.6f, 0, 5}, {0, 0, -1}},
       turned,
       5 - (kHalfDiagonal - 0.6f)},
      {"turned box, past its corner", {{0.72f, 0, 5}, {0, 0, -1}}, turned, std::nullopt},
      {"moved and stretched box", {{10, 5, 0}, {-1, 0, 0}}, Box({3, 5, 0}, {4, 1, 1}), 5.0f},
  };
  for (const Case& c : cases) {
    const std::optional<float> t = Intersect(c.ray, c.box);
    // Asserted rather than expected, because both values are dereferenced below once t is known to
    // exist.
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.name;
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-5f) << c.name;
    }
  }
}

TEST(MakeWorldObb, TakesRotationAndNonUniformScaleFromTheMatrix) {
  const glm::mat4 rotation = Rotation(30, {0, 1, 0});
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) * rotation *
                          glm::scale(glm::mat4(1.0f), glm::vec3(2, 3, -4));
  // The local centre 0.5 is stretched by 2 to 1 along the rotated x axis. The half extents become
  // 1 x 2 / 2 = 1, 2 x 3 / 2 = 3 and 0.5 x 4 / 2 = 1; the negative scale must not give a negative
  // extent.
  const Obb box = MakeWorldObb(glm::vec3(0.5f, 0, 0), glm::vec3(1, 2, 0.5f), world);

  const glm::vec3 expectedCenter = glm::vec3(1, 2, 3) + glm::vec3(rotation * glm::vec4(1, 0, 0, 0));
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(box.center[i], expectedCenter[i], 1e-5f);
  EXPECT_NEAR(box.halfExtents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(box.halfExtents.y, 3.0f, 1e-5f);
  EXPECT_NEAR(box.halfExtents.z, 1.0f, 1e-5f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(rotation[i]);
    // The absolute value allows an axis to point the other way, as the mirroring scale on z may
    // cause; a box is the same either way.
    EXPECT_NEAR(std::abs(glm::dot(box.axes[i], column)), 1.0f, 1e-5f) << "axis " << i;
  }
}

TEST(MakeWorldObb, EveryPointOfTheLocalBoxLandsInside) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(-2, 1, 4)) *
                          Rotation(70, {1, -2, 0.5f}) *
                          glm::scale(glm::mat4(1.0f), {0.5f, 3, 1.5f});
  const glm::vec3 center(0.2f, -0.1f, 0.3f), size(1, 2, 0.4f);
  const Obb box = MakeWorldObb(center, size, world);
  for (float x : {-0.5f, 0.0f, 0.5f})
    for (float y : {-0.5f, 0.25f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const glm::vec3 p = glm::vec3(world * glm::vec4(center + size * glm::vec3(x, y, z), 1));
        // The axes are orthonormal, so the transpose is the inverse and turns the world offset
        // into distances along the box's own axes.
        const glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
        for (int i = 0; i < 3; ++i)
          EXPECT_LE(std::abs(local[i]), box.halfExtents[i] + 1e-4f);
      }
}

TEST(MakeWorldObb, ZeroScaleGivesAFlatBoxWithSquareAxes) {
  // Scaling x by 0 leaves the matrix without a first direction, so that axis cannot be had by
  // normalising its column.
  const glm::mat4 world = Rotation(20, {0, 0, 1}) * glm::scale(glm::mat4(1.0f), {0, 2, 1});
  const Obb box = MakeWorldObb(glm::vec3(0), glm::vec3(1), world);
  EXPECT_EQ(box.halfExtents.x, 0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(glm::dot(box.axes[i], box.axes[j]), i == j ? 1.0f : 0.0f, 1e-5f);
  // A box with no thickness still cuts through the small cube at the origin.
  EXPECT_TRUE(Overlaps(box, Box({0, 0, 0}, glm::vec3(0.2f))));
}

} // namespace
} // namespace engine
