/*
 * Covers three things a drawn object relies on: which material a renderer uses, the texture
 * offsets stored in a material, and the shape of the built-in meshes. A renderer either points at
 * a shared material or holds its own copy, and edits through material() must reach only the copy.
 * The mesh test checks index ranges, bounds and triangle winding.
 */
#include "engine/render/mesh_renderer.hpp"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine::vec2;
using engine::vec4;

TEST(MeshRenderer, OwnMaterialIsACopySoTheSharedOneStaysAsItWas) {
  engine_tests::QuietEngine e;
  const engine::TexturePtr blades =
      engine::MakeTexture("blades", engine::TextureWrap::Repeat, [](engine::PixelImage&) {});
  const engine::MaterialPtr grass = engine::MakeMaterial("grass", vec4(0, 1, 0, 1), blades);
  auto& a = e.CreateObject("a").AddComponent<engine::MeshRenderer>();
  auto& b = e.CreateObject("b").AddComponent<engine::MeshRenderer>();
  a.SetSharedMaterial(grass);
  b.SetSharedMaterial(grass);
  EXPECT_EQ(a.currentMaterial(), grass.get());
  // Asking for the editable material gives this renderer its own copy, so the red goes there while
  // grass stays green. The texture pointer is copied along and still names the same texture.
  a.material().color = vec4(1, 0, 0, 1);
  EXPECT_EQ(grass->color, vec4(0, 1, 0, 1));
  EXPECT_EQ(a.currentMaterial()->color, vec4(1, 0, 0, 1));
  EXPECT_EQ(a.currentMaterial()->texture, blades);
  EXPECT_EQ(b.currentMaterial(), grass.get());
  // SetMaterial makes a copy even of the material already in use, so the pointers differ
  // afterwards.
  b.SetMaterial(grass);
  EXPECT_NE(b.currentMaterial(), grass.get());
  b.material().SetTextureOffset("_MainTex", vec2(0.25f, 0));
  EXPECT_EQ(grass->GetTextureOffset("_MainTex"), vec2(0));
  a.SetSharedMaterial(grass);
  EXPECT_EQ(a.currentMaterial(), grass.get()) << "a new shared material drops the own copy";
}

TEST(Material, TextureOffsetsAreKeptPerProperty) {
  engine::Material m;
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), vec2(0));
  m.SetTextureOffset("_MainTex", vec2(0.5f, 0.1f));
  m.SetTextureOffset("_DetailTex", vec2(1, 2));
  m.SetTextureOffset("_MainTex", vec2(0.6f, 0.2f));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), vec2(0.6f, 0.2f));
  EXPECT_EQ(m.GetTextureOffset("_DetailTex"), vec2(1, 2));
}

TEST(Meshes, BuiltInMeshesFitTheirSizeAndFaceOutwards) {
  struct Case {
    const char* label;
    std::shared_ptr<const engine::Mesh> mesh;
    engine::vec3 boundsMax;
  };
  // The expected corner is half the size on each axis, as the meshes are centred on the origin: a
  // 2 x 4 x 6 box reaches (1, 2, 3). The plane lies flat at y = 0.
  const Case cases[] = {{"box", engine::meshes::Box({2, 4, 6}), {1, 2, 3}},
                        {"cylinder", engine::meshes::Cylinder(1.0f, 2.0f), {1, 1, 1}},
                        {"sphere", engine::meshes::Sphere(0.5f), {0.5f, 0.5f, 0.5f}},
                        {"plane", engine::meshes::Plane({4, 2}), {2, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Stops here on an empty mesh, which would otherwise pass the index and winding loops
    // unchecked.
    ASSERT_FALSE(c.mesh->indices.empty());
    EXPECT_EQ(c.mesh->indices.size() % 3, 0u);
    for (uint32_t i : c.mesh->indices)
      ASSERT_LT(i, c.mesh->vertices.size());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.mesh->boundsMax[k], c.boundsMax[k], 1e-4f);
      EXPECT_NEAR(c.mesh->boundsMin[k], -c.boundsMax[k], 1e-4f);
    }
    // Counter-clockwise seen from outside: each triangle's winding agrees with its normals.
    int inward = 0;
    const auto& v = c.mesh->vertices;
    const auto& idx = c.mesh->indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      const auto& a = v[idx[t]];
      const auto& b = v[idx[t + 1]];
      const auto& d = v[idx[t + 2]];
      // The cross product points to the side from which a, b, d run counter-clockwise, and its
      // length is twice the triangle's area.
      const engine::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(face) < 1e-8f)
        continue; // a sliver at a pole
      // The sum of the corner normals stands for the outward side. A result of exactly 0 counts as
      // inward too.
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f)
        ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

} // namespace
