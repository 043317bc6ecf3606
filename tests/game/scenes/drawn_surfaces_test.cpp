// No two drawn surfaces of the game-play scene lie in one plane where they overlap: such a pair
// has the same depth at every pixel they share and flickers in stripes as the camera moves.
// The scene is built headless for every level and played to where the board is complete; every
// mesh the level can show (its tiles with their used markers, hint markers, the die on its
// island, the piece, the water, the boat and birds) is compared triangle by triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using testing_support::GamePlayFixture;

// Closer than this counts as the same depth: ten times what a 24-bit depth buffer tells apart
// at the far edge of the board with the camera's near plane at 0.1.
constexpr float kSameDepth = 0.004f;
// Overlaps thinner than this are surfaces that only touch along an edge.
constexpr float kTouching = 0.002f;

struct DrawnTriangle {
  const engine::SceneObject* owner;
  vec3 corner[3];
  vec3 normal;  // sign chosen so that a plane and its back face compare equal
  float offset; // distance of the plane from the origin along `normal`
};

vec3 Canonical(vec3 n) {
  const vec3 a = glm::abs(n);
  const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  return n[axis] < 0.0f ? -n : n;
}

void AddTriangles(const engine::SceneObject& o, const engine::MeshRenderer& r,
                  std::vector<DrawnTriangle>& out) {
  const engine::mat4 world = o.WorldMatrix();
  const engine::Mesh& mesh = *r.mesh;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    DrawnTriangle t{&o, {}, {}, 0.0f};
    for (int k = 0; k < 3; ++k)
      t.corner[k] = vec3(world * engine::vec4(mesh.vertices[mesh.indices[i + k]].position, 1.0f));
    const vec3 n = glm::cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]);
    if (glm::length(n) < 1e-6f)
      continue;
    t.normal = Canonical(glm::normalize(n));
    t.offset = glm::dot(t.normal, t.corner[0]);
    out.push_back(t);
  }
}

// Every mesh the level being played can show: all of the scene but the other levels and the
// other levels' dice islands, shown or hidden (markers, the ice and hints appear in play).
void Collect(const engine::SceneObject& o,
             const std::unordered_set<const engine::SceneObject*>& skip,
             std::vector<DrawnTriangle>& out) {
  if (skip.count(&o) || o.GetComponent<engine::Canvas>())
    return;
  if (const auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->enabled() && r->mesh)
    AddTriangles(o, *r, out);
  for (const auto& child : o.children())
    Collect(*child, skip, out);
}

std::vector<DrawnTriangle> DrawableTriangles(GamePlayFixture& f) {
  std::unordered_set<const engine::SceneObject*> skip;
  const game::GameController& c = *f.controller();
  for (const game::Level* level : c.levels) {
    if (level != c.currentLevel)
      skip.insert(&level->gameObject());
  }
  for (const engine::SceneObject* island : c.diceLands) {
    if (!island->activeSelf())
      skip.insert(island);
  }
  std::vector<DrawnTriangle> out;
  for (const auto& root : f.engine().sceneRoots())
    Collect(*root, skip, out);
  for (const auto& root : f.engine().persistentRoots())
    Collect(*root, skip, out);
  return out;
}

// Two triangles of one plane overlap over an area, not just along an edge: no edge direction of
// either separates their outlines.
bool OverlapInPlane(const DrawnTriangle& a, const DrawnTriangle& b) {
  const vec3 u = glm::normalize(std::abs(a.normal.y) < 0.9f ? glm::cross(a.normal, vec3(0, 1, 0))
                                                            : glm::cross(a.normal, vec3(1, 0, 0)));
  const vec3 v = glm::cross(a.normal, u);
  vec2 pa[3], pb[3];
  for (int k = 0; k < 3; ++k) {
    pa[k] = vec2(glm::dot(a.corner[k], u), glm::dot(a.corner[k], v));
    pb[k] = vec2(glm::dot(b.corner[k], u), glm::dot(b.corner[k], v));
  }
  auto separates = [&](vec2 edge) {
    const vec2 axis = glm::normalize(vec2(-edge.y, edge.x));
    float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
    for (int k = 0; k < 3; ++k) {
      minA = std::min(minA, glm::dot(pa[k], axis));
      maxA = std::max(maxA, glm::dot(pa[k], axis));
      minB = std::min(minB, glm::dot(pb[k], axis));
      maxB = std::max(maxB, glm::dot(pb[k], axis));
    }
    return maxA < minB + kTouching || maxB < minA + kTouching;
  };
  for (int k = 0; k < 3; ++k) {
    if (separates(pa[(k + 1) % 3] - pa[k]) || separates(pb[(k + 1) % 3] - pb[k]))
      return false;
  }
  return true;
}

// "A / B" for each pair of objects with coplanar overlapping triangles, with the plane.
std::set<std::string> CoplanarOverlaps(std::vector<DrawnTriangle> triangles) {
  std::sort(triangles.begin(), triangles.end(),
            [](const DrawnTriangle& a, const DrawnTriangle& b) { return a.offset < b.offset; });
  std::set<std::string> found;
  for (size_t i = 0; i < triangles.size(); ++i) {
    const DrawnTriangle& a = triangles[i];
    for (size_t j = i + 1; j < triangles.size() && triangles[j].offset - a.offset < kSameDepth;
         ++j) {
      const DrawnTriangle& b = triangles[j];
      if (a.owner == b.owner || glm::dot(a.normal, b.normal) < 0.9999f || !OverlapInPlane(a, b))
        continue;
      std::string first = a.owner->name();
      std::string second = b.owner->name();
      if (second < first)
        std::swap(first, second);
      found.insert(first + " / " + second + " in the plane " + std::to_string(a.offset) +
                   " along (" + std::to_string(a.normal.x) + ", " + std::to_string(a.normal.y) +
                   ", " + std::to_string(a.normal.z) + ")");
    }
  }
  return found;
}

std::string Lines(const std::set<std::string>& s) {
  std::string out;
  for (const std::string& line : s)
    out += "  " + line + "\n";
  return out;
}

TEST(DrawnSurfaces, TheCheckFindsTwoSlabsLaidOnEachOther) {
  // A level whose third tile lies on its second: their tops share a plane.
  game::GameContent content = GamePlayFixture::AssetContent();
  content.levels[0].tiles[2].position = content.levels[0].tiles[1].position;
  GamePlayFixture f({.content = content, .levelIndex = 0, .checkContent = false});
  ASSERT_TRUE(f.StepToObjectiveAndClose());
  const std::set<std::string> found = CoplanarOverlaps(DrawableTriangles(f));
  bool slabs = false;
  for (const std::string& line : found)
    slabs = slabs || line.rfind("Tile01 / Tile02", 0) == 0;
  EXPECT_TRUE(slabs) << Lines(found);
}

TEST(DrawnSurfaces, NoTwoSurfacesShareAPlaneWhereTheyOverlapOnAnyLevel) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    GamePlayFixture f({.levelIndex = index});
    ASSERT_TRUE(f.StepToObjectiveAndClose()); // the die, its island and the backdrop are shown
    // The boat and the birds move: look at them along their routes too.
    for (int look = 0; look < 4; ++look) {
      const std::set<std::string> found = CoplanarOverlaps(DrawableTriangles(f));
      EXPECT_TRUE(found.empty()) << "surfaces in one plane, " << 5 * look << " s into play:\n"
                                 << Lines(found);
      f.harness().StepSeconds(5.0);
    }
  }
}

} // namespace
