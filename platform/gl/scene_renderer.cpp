/*
 * Turns the scene's objects into flat lists of instances and draws them in instanced batches. The
 * public Collect walks the object trees, puts an Item per drawable thing in opaque_ or
 * transparent_, sorts both lists and works out the lighting; AddTo, MovedLessThan and KeepAsDrawn
 * read that result, and Draw renders it. Init has to succeed before the first Collect, since the
 * walk uploads meshes as it meets them and needs the instance buffer for that. Uploads are shared
 * by content and stay put until the renderer is destroyed, so lists from an earlier frame can keep
 * pointers to them.
 */
#include "platform/gl/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <typeinfo>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_elements.hpp"

namespace platform::gl {

namespace {

// GL takes a vertex attribute's place in the bound buffer as a pointer holding the byte offset.
const void* BufferOffset(std::uintptr_t bytes) {
  return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;

// Lit per vertex: a sun, a sky/ground ambient term and a little specular. Faces of boxes and
// planes are flat, so they lose nothing; a software rasteriser, which pays for every pixel,
// saves most of its work. The haze into the sky's horizon colour is reckoned per pixel, from
// the distance to the eye: the sea reaches the horizon as one surface, however large its
// triangles. A surface with a soft rim fades out towards the ellipse inside its bounds.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vSpecular;
out vec3 vToEye;
out vec3 vEdge;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
  vec3 toEye = uCameraPosition - world.xyz;
  float dist = length(toEye);
  toEye /= max(dist, 1e-4);
  if (dot(n, toEye) < 0.0) n = -n; // both sides of a surface are lit
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vLight = ambient * 0.62 + diffuse * 0.72 * vec3(1.0, 0.97, 0.90) + vec3(iParams.x);
  vec3 halfway = normalize(toEye + uLightDirection);
  vSpecular = vec3(pow(max(dot(n, halfway), 0.0), 48.0) * 0.22 * step(1e-4, diffuse));
  vToEye = uCameraPosition - world.xyz;
  vEdge = vec3(aPosition.xz * iParams.zw, iParams.y);
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  gl_Position = uViewProjection * world;
}
)";

// The output is premultiplied, so see-through surfaces blend like the interface does.
const char* const kLitFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogDensity;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vSpecular;
in vec3 vToEye;
in vec3 vEdge;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
#ifdef CUTOUT
  if (texel.a < 0.5) discard;
#endif
  vec4 albedo = vColor * vec4(texel.rgb, 1.0);
  if (vEdge.z > 0.0)
    albedo.a *= 1.0 - smoothstep(1.0 - vEdge.z, 1.0, length(vEdge.xy));
  float f = max(length(vToEye) - uFogStart, 0.0) * uFogDensity;
  float fog = clamp(1.0 - exp(-f * f), 0.0, 1.0);
  vec3 lit = mix(albedo.rgb * vLight + vSpecular, uFogColor, fog);
  fragColor = vec4(lit * albedo.a, albedo.a);
}
)";

// The sky by the direction looked in: the haze's colour at the horizon and under it, deepening
// to the zenith's colour above, so the hazed far sea runs into it without a seam whatever the
// screen's shape or the camera's tilt.
const char* const kSkyVertex = R"(
out vec2 vCorner;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vCorner = corner * 2.0 - 1.0;
  // On the far plane: drawn after the opaque scene, it fills only what nothing covers.
  gl_Position = vec4(vCorner, 1.0, 1.0);
}
)";

// look.y is the sine of the angle above the horizon. At or below 0 smoothstep gives 0, the plain
// horizon colour; from 0.55, about 33 degrees up, it is all zenith. The square root hastens the
// change near the horizon: at 0.275 smoothstep gives 0.5 and the mix is already 0.71.
const char* const kSkyFragment = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vCorner, 1.0, 1.0);
  vec3 look = normalize(far.xyz / far.w - uCameraPosition);
  float up = smoothstep(0.0, 0.55, look.y);
  fragColor = vec4(mix(uSkyBottom, uSkyTop, sqrt(up)), 1.0);
}
)";

uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t ContentKey(const engine::Mesh& m) {
  uint64_t h = 14695981039346656037ull;
  h = HashBytes(h, m.vertices.data(), m.vertices.size() * sizeof(engine::Vertex));
  h = HashBytes(h, m.indices.data(), m.indices.size() * sizeof(uint32_t));
  return h;
}

// Gives the same value for the same seed, from 0 to 1 with both ends possible. AddParticles leans
// on that: it stores no particles and draws their numbers afresh each frame. 24 bits are kept
// because a float holds them exactly.
float Random01(uint32_t seed) {
  seed = (seed ^ 61u) ^ (seed >> 16);
  seed *= 9u;
  seed ^= seed >> 4;
  seed *= 0x27d4eb2du;
  seed ^= seed >> 15;
  return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

vec3 SkyTop(vec4 c) {
  return glm::mix(vec3(c), vec3(0.20f, 0.40f, 0.75f), 0.25f);
}
// Serves as the fog colour in Collect as well as the sky's horizon, and the two have to agree for
// the far scene to melt into the sky. A channel of 0.2 becomes 0.65 * 0.2 + 0.35 = 0.48.
vec3 SkyBottom(vec4 c) {
  return glm::mix(vec3(c), vec3(1.0f), 0.35f);
}

} // namespace

SceneRenderer::SceneRenderer() {
  opaque_.reserve(1024);
  groups_.reserve(256);
  transparent_.reserve(1024);
  upload_.reserve(2048);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, m] : uploads_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteTextures(1, &white_);
  glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::LitProgram::Build(const char* name, const char* defines, std::string& error) {
  if (!program.Build(name, kLitVertex, kLitFragment, error, defines))
    return false;
  uViewProjection = program.Uniform("uViewProjection");
  uCameraPosition = program.Uniform("uCameraPosition");
  uLightDirection = program.Uniform("uLightDirection");
  uSkyColor = program.Uniform("uSkyColor");
  uGroundColor = program.Uniform("uGroundColor");
  uFogColor = program.Uniform("uFogColor");
  uFogStart = program.Uniform("uFogStart");
  uFogDensity = program.Uniform("uFogDensity");
  uTexture = program.Uniform("uTexture");
  return true;
}

void SceneRenderer::SetLighting(const LitProgram& p, const Lighting& l, vec3 camera) {
  p.program.Use();
  glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(l.viewProjection));
  glUniform3fv(p.uCameraPosition, 1, glm::value_ptr(camera));
  glUniform3fv(p.uLightDirection, 1, glm::value_ptr(l.light));
  glUniform3fv(p.uSkyColor, 1, glm::value_ptr(l.sky));
  glUniform3fv(p.uGroundColor, 1, glm::value_ptr(l.ground));
  glUniform3fv(p.uFogColor, 1, glm::value_ptr(l.fog));
  glUniform1f(p.uFogStart, l.fogStart);
  glUniform1f(p.uFogDensity, l.fogDensity);
  glUniform1i(p.uTexture, 0);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build("lit", "", error) || !cutout_.Build("lit cut-out", "#define CUTOUT 1\n", error) ||
      !sky_.Build("sky", kSkyVertex, kSkyFragment, error))
    return false;
  uSkyTop_ = sky_.Uniform("uSkyTop");
  uSkyBottom_ = sky_.Uniform("uSkyBottom");
  uSkyInverseViewProjection_ = sky_.Uniform("uInverseViewProjection");
  uSkyCameraPosition_ = sky_.Uniform("uCameraPosition");

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps; with this one level it would leave the texture
  // incomplete and sampled as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Made before MeshFor below, because Upload ties the instance attributes of each vertex array to
  // this buffer.
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  cubeMesh_ = engine::meshes::Box(vec3(1.0f));
  cube_ = MeshFor(cubeMesh_);
  return true;
}

// ---- meshes ----

const SceneRenderer::GpuMesh* SceneRenderer::Upload(const engine::Mesh& m, uint64_t key) {
  auto& slot = uploads_[key];
  if (slot)
    return slot.get();
  slot = std::make_unique<GpuMesh>();
  GpuMesh& g = *slot;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(engine::Vertex)),
               m.vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(engine::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        BufferOffset(offsetof(engine::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        BufferOffset(offsetof(engine::Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        BufferOffset(offsetof(engine::Vertex, uv)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Seven vec4s: the matrix takes four locations, then colour, uv transform and params, 112 bytes
  // in all. They must match Instance's field order and the shader's locations 3 to 9; i = 4 gives
  // location 7 at byte 64, the colour.
  for (GLuint i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(std::uintptr_t{i} * 16));
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
               m.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  glBindVertexArray(0);
  return &g;
}

// Finds a mesh's upload by its address, and by its content when that address is new. The content
// is read just once per mesh object, so it has to stay as it was when first drawn.
const SceneRenderer::GpuMesh*
SceneRenderer::MeshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
  MeshEntry& e = meshes_[mesh.get()];
  // A freed mesh's address can be given to a new one, so the address alone proves nothing: the
  // weak reference must still lead to this very mesh.
  if (e.gpu != nullptr && !e.ref.expired() && e.ref.lock() == mesh)
    return e.gpu;
  // Meshes made separately with the same shape share one upload (a row of equal boxes, say).
  e.ref = mesh;
  e.gpu = Upload(*mesh, ContentKey(*mesh));
  return e.gpu;
}

// ---- collecting what to draw ----

void SceneRenderer::Add(const GpuMesh* mesh, GLuint texture, bool transparent, float radius,
                        const Instance& instance) {
  const float depth = glm::length(vec3(instance.model[3]) - cameraPosition_);
  (transparent ? transparent_ : opaque_).push_back(Item{mesh, texture, depth, radius, instance});
}

void SceneRenderer::AddRenderer(const engine::MeshRenderer& r, const mat4& world) {
  const engine::Material* m = r.currentMaterial();
  if (!r.mesh || r.mesh->indices.empty())
    return;
  static const engine::Material kDefault;
  if (m == nullptr)
    m = &kDefault;
  if (m->color.a <= 0.002f)
    return;
  const GpuMesh* gpu = MeshFor(r.mesh);
  GLuint texture = white_;
  if (const GLuint t = textures_.Get(m->texture); t != 0)
    texture = t;
  const vec2 offset = m->GetTextureOffset("_MainTex");
  vec4 params(m->emission, 0.0f, 0.0f, 0.0f);
  if (m->edgeFade > 0.0f) {
    // The shader multiplies x and z by these, so the rim of a mesh centred on its origin lands at
    // length 1. A mesh 20 wide in x gets 1 / 10; with an edge fade of 0.3 its alpha falls from
    // full at x = 7 to nothing at x = 10. The floor keeps a flat side from dividing by zero.
    const vec3 half = 0.5f * (r.mesh->boundsMax - r.mesh->boundsMin);
    params = vec4(m->emission, m->edgeFade, 1.0f / std::max(half.x, 1e-4f),
                  1.0f / std::max(half.z, 1e-4f));
  }
  Instance inst{world, m->color, vec4(m->textureScale, offset), params};
  // The columns' lengths are the scale along each axis; the largest gives a sphere that is big
  // enough. Bounds of 2 x 2 x 2 have half a diagonal of 1.73, so a scale of 3 makes 5.2.
  const float scale = std::max(
      {glm::length(vec3(world[0])), glm::length(vec3(world[1])), glm::length(vec3(world[2]))});
  const float radius = 0.5f * glm::length(r.mesh->boundsMax - r.mesh->boundsMin) * scale;
  Add(gpu, texture, m->transparent || m->color.a < 0.999f, radius, inst);
}

// Works out each particle from the effect's age and a seed alone, so there is no state to step or
// reset; a new play count gives a new scatter.
void SceneRenderer::AddParticles(const engine::ParticleEffect& fx, const mat4& world) {
  if (!fx.isPlaying() || fx.duration <= 0.0f)
    return;
  const float age = fx.age();
  const float life = age / fx.duration;
  const vec3 origin(world[3]);
  // Each effect and each of its bursts scatters its own way.
  uint32_t burst = static_cast<uint32_t>(fx.playCount()) * 7919u;
  // The cast keeps bytes above 127 positive, so a name seeds the same scatter whether char is
  // signed or not.
  for (char ch : fx.gameObject().name())
    burst = burst * 31u + static_cast<unsigned char>(ch);
  const float alpha = fx.color.a * (1.0f - life * life);
  for (int i = 0; i < fx.burstCount; ++i) {
    const uint32_t s = burst + static_cast<uint32_t>(i) * 97u;
    // A fountain from the effect's origin: thrown up and out, falling back as they shrink.
    const vec3 velocity = vec3(1.5f * (Random01(s) * 2.0f - 1.0f), 1.6f + 0.8f * Random01(s + 1),
                               1.5f * (Random01(s + 2) * 2.0f - 1.0f)) *
                          (fx.speed * (0.6f + 0.4f * Random01(s + 3)));
    // Launch plus a fall that grows with the square of the age. At speed 1 and age 0.5 an upward
    // velocity of 2 gives 0.25 + 1.0 - 0.75 = 0.5 above the origin.
    const vec3 p = origin + vec3(0.0f, 0.25f, 0.0f) + velocity * age +
                   vec3(0.0f, -3.0f * fx.speed * age * age, 0.0f);
    const vec3 dir = glm::normalize(velocity);
    const float size = 0.08f + 0.22f * (1.0f - life) * (0.6f + 0.4f * Random01(s + 4));
    mat4 model = glm::translate(mat4(1.0f), p);
    model = glm::rotate(model, age * 5.0f + static_cast<float>(i), glm::normalize(dir + 0.3f));
    model = glm::scale(model, vec3(size));
    Add(cube_, white_, true, size,
        Instance{model, vec4(vec3(fx.color), alpha), vec4(1, 1, 0, 0), vec4(0.25f, 0, 0, 0)});
  }
}

void SceneRenderer::AddFragments(engine::Engine& engine) {
  engine::MeshExploder* exploder = engine.meshExploder.get();
  if (exploder == nullptr || !exploder->isActiveAndEnabled())
    return;
  const float lifetime = std::max(exploder->lifetime, 1e-3f);
  for (const engine::Explosion& ex : exploder->explosions()) {
    const float t = ex.age / lifetime;
    const float alpha = ex.material.color.a * (1.0f - t * t * t);
    const GLuint texture = textures_.Get(ex.material.texture);
    for (const engine::Fragment& f : ex.fragments) {
      mat4 model = glm::translate(mat4(1.0f), f.position);
      model = glm::rotate(model, f.angle, f.spinAxis);
      // The vertex shader inverts the model matrix for its normals, so no side may shrink to zero.
      model = glm::scale(model, glm::max(f.size, vec3(0.01f)));
      // With an opaque material a fragment goes with the opaque items for about the first tenth of
      // its life, until 1 - t * t * t drops under 0.999.
      Add(cube_, texture != 0 ? texture : white_, alpha < 0.999f, glm::length(f.size),
          Instance{model, vec4(vec3(ex.material.color), alpha), vec4(1, 1, 0, 0), vec4(0.0f)});
    }
  }
}

void SceneRenderer::Collect(const engine::SceneObject& o, const mat4& parentWorld,
                            std::vector<WorldElement>& labels) {
  if (!o.activeSelf())
    return;
  mat4 world = parentWorld * o.LocalMatrix();
  // Interface trees are the interface pass's; one pose per animated object.
  for (const auto& c : o.components()) {
    if (c->isDestroyed())
      continue;
    const engine::Component& component = *c;
    // typeid of the reference gives the dynamic type, and the comparisons want an exact match: a
    // class derived from one of these is passed over.
    const std::type_info& type = typeid(component);
    // Leaves out the object and its children, whether or not the canvas is enabled.
    if (type == typeid(engine::Canvas))
      return;
    // Poses are applied in a pass of their own, so the matrix is finished before a renderer uses
    // it, whatever the components' order; children inherit the pose too.
    if (type == typeid(engine::Animator) && c->enabled()) {
      const auto& animator = static_cast<const engine::Animator&>(*c);
      world = world * engine::PoseAt(poses_[&animator], animator, time_);
    }
  }
  WorldElement label{nullptr, nullptr, world};
  for (const auto& c : o.components()) {
    if (c->isDestroyed() || !c->enabled())
      continue;
    const engine::Component& component = *c;
    const std::type_info& type = typeid(component);
    if (type == typeid(engine::MeshRenderer))
      AddRenderer(static_cast<const engine::MeshRenderer&>(*c), world);
    else if (type == typeid(engine::ParticleEffect))
      AddParticles(static_cast<const engine::ParticleEffect&>(*c), world);
    else if (type == typeid(engine::Image) && label.picture == nullptr)
      label.picture = static_cast<const engine::Image*>(c.get());
    else if (type == typeid(engine::Text) && label.caption == nullptr)
      label.caption = static_cast<const engine::Text*>(c.get());
  }
  if (label.picture != nullptr || label.caption != nullptr)
    labels.push_back(label);
  for (const auto& child : o.children())
    Collect(*child, world, labels);
}

// ---- drawing ----

void SceneRenderer::DrawSky(vec4 color, RenderStats& stats) {
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  const vec3 top = SkyTop(color);
  const vec3 bottom = SkyBottom(color);
  glUniform3fv(uSkyTop_, 1, glm::value_ptr(top));
  glUniform3fv(uSkyBottom_, 1, glm::value_ptr(bottom));
  const mat4 inverse = glm::inverse(lighting_.viewProjection);
  glUniformMatrix4fv(uSkyInverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(uSkyCameraPosition_, 1, glm::value_ptr(cameraPosition_));
  glBindVertexArray(skyVao_);
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
  // output without a diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  stats.drawCalls += 1;
}

void SceneRenderer::Collect(engine::Engine& engine, const engine::Camera& camera,
                            std::vector<WorldElement>& labels) {
  // Sweep what died with an unloaded scene now and then.
  if (engine.time.frameCount % 300 == 0) {
    // Drops just the lookup entry. The GpuMesh stays in uploads_, so items kept from the last
    // drawn frame still point at something real, and the same shape loaded again finds its upload.
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.ref.expired(); });
    textures_.Sweep();
  }
  time_ = engine.time.time;
  cameraPosition_ = camera.gameObject().WorldPosition();
  opaque_.clear();
  transparent_.clear();
  for (const auto& root : engine.sceneRoots())
    Collect(*root, mat4(1.0f), labels);
  for (const auto& root : engine.persistentRoots())
    Collect(*root, mat4(1.0f), labels);
  AddFragments(engine);
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
  });
  // Far to near by each thing's farthest point, so a big see-through surface (a pool of water)
  // goes under the particles above it; neighbours of one kind still share a draw.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    // A pool 10 away with a radius of 20 counts as 30 and is drawn before a particle at 8 with a
    // radius of 0.2.
    return a.depth + a.radius > b.depth + b.radius;
  });

  lighting_.viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  lighting_.light = glm::normalize(vec3(0.35f, 1.0f, 0.45f));
  lighting_.sky = glm::mix(vec3(camera.clearColor), vec3(1.0f), 0.3f);
  lighting_.ground = vec3(0.42f, 0.38f, 0.34f);
  lighting_.fog = SkyBottom(camera.clearColor);
  // 1 - exp(-3) is 95 %: the haze is all but complete at sqrt(3) / density.
  const float fogDistance =
      camera.fogDistance > 0.0f ? camera.fogDistance : std::sqrt(3.0f) * camera.farClip * 0.35f;
  lighting_.fogStart = std::max(camera.fogStart, 0.0f);
  // With a start of 50 and a distance of 350 the density is 1.732 / 300 = 0.00577, so at 350 the
  // haze is 95 %. The floor of 1 keeps the density finite and positive when the start reaches the
  // distance.
  lighting_.fogDensity = std::sqrt(3.0f) / std::max(fogDistance - lighting_.fogStart, 1.0f);
  skyColor_ = camera.clearColor;
}

// Signs what decides the picture. Depth and radius are left out, as their effect shows in the
// items' order; the fog and sky colours follow from skyColor_, and the light and ground are
// constant.
void SceneRenderer::AddTo(FrameSignature& signature) const {
  for (const std::vector<Item>* items : {&opaque_, &transparent_}) {
    signature.Add(items->size());
    for (const Item& item : *items) {
      signature.Add(item.mesh);
      signature.Add(item.texture);
      signature.Add(item.instance);
    }
  }
  signature.Add(lighting_.viewProjection);
  signature.Add(cameraPosition_);
  signature.Add(skyColor_);
  signature.Add(lighting_.fogDensity);
  signature.Add(lighting_.fogStart);
}

// Keeps the camera's matrix with the items, because MovedLessThan has to place the old ones as
// they were seen then.
void SceneRenderer::KeepAsDrawn() {
  drawnOpaque_.assign(opaque_.begin(), opaque_.end());
  drawnTransparent_.assign(transparent_.begin(), transparent_.end());
  drawnViewProjection_ = lighting_.viewProjection;
}

bool SceneRenderer::MovedLessThan(float pixels, int width, int height) const {
  // Normalised coordinates span 2 units, so one unit is half the output: at 1280 wide, 0.01 is 6.4
  // pixels.
  const vec2 half(0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
  // Where a point of an instance lands on the output, in pixels; far off for points behind.
  const auto onScreen = [&half](const mat4& viewProjection, const vec4& point) {
    const vec4 clip = viewProjection * point;
    // Dividing by a w near or below 0 would mirror or blow up the point. Two points behind the eye
    // get the same far value and count as still; one that crosses over counts as moved.
    if (clip.w <= 1e-4f)
      return vec2(1e9f);
    return vec2(clip) / clip.w * half;
  };
  const auto still = [&](const std::vector<Item>& now, const std::vector<Item>& drawn) {
    if (now.size() != drawn.size())
      return false;
    for (size_t i = 0; i < now.size(); ++i) {
      const Item& a = now[i];
      const Item& b = drawn[i];
      // uvTransform is not compared: that is what lets textures flow.
      if (a.mesh != b.mesh || a.texture != b.texture || a.instance.color != b.instance.color ||
          a.instance.params != b.instance.params)
        return false;
      // The centre and a corner: a turn about the centre moves the corner.
      for (const vec4 local : {vec4(0, 0, 0, 1), vec4(0.5f, 0.5f, 0.5f, 1)}) {
        const vec2 p = onScreen(lighting_.viewProjection, a.instance.model * local);
        const vec2 q = onScreen(drawnViewProjection_, b.instance.model * local);
        if (glm::length(p - q) >= pixels)
          return false;
      }
    }
    return true;
  };
  return still(opaque_, drawnOpaque_) && still(transparent_, drawnTransparent_);
}

// Draws what Collect gathered. The order matters: opaque items lay down depth, the sky fills what
// they left, and see-through items blend over both.
void SceneRenderer::Draw(RenderStats& stats) {
  SetLighting(cutout_, lighting_, cameraPosition_);
  SetLighting(lit_, lighting_, cameraPosition_);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth exactly 1 and has to pass where the buffer still holds 1; GL_LESS would
  // drop it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawItems(opaque_, true, stats);
  DrawSky(skyColor_, stats);

  glEnable(GL_BLEND);
  // For premultiplied colour: white at alpha 0.5 over 0.2 gives 0.5 + 0.5 * 0.2 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Still tested against the opaque depth, but a see-through item must not hide another behind it.
  glDepthMask(GL_FALSE);
  DrawItems(transparent_, false, stats);
  // glClear obeys this mask, so leaving it off would keep the next depth clear from working.
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawItems(std::vector<Item>& items, bool smallFirst, RenderStats& stats) {
  if (items.empty())
    return;
  upload_.clear();
  for (const Item& item : items)
    upload_.push_back(item.instance);
  const size_t bytes = upload_.size() * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (bytes > instanceCapacity_)
    instanceCapacity_ = bytes + bytes / 2;
  // A fresh store each time: the old contents may still be in use by earlier draws, and replacing
  // the store spares the driver a wait.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

  groups_.clear();
  // Cuts the list into runs of neighbours. A A B A makes three groups, not two, which keeps the
  // far-to-near order of the see-through items.
  for (size_t begin = 0; begin < items.size();) {
    size_t end = begin + 1;
    float radius = items[begin].radius;
    while (end < items.size() && items[end].mesh == items[begin].mesh &&
           items[end].texture == items[begin].texture) {
      radius = std::max(radius, items[end].radius);
      ++end;
    }
    groups_.push_back(Group{begin, end, radius});
    begin = end;
  }
  if (smallFirst) {
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& a, const Group& b) { return a.radius < b.radius; });
  }
  // DrawSky uses its own program between the two lists, so a remembered one could be out of date.
  currentProgram_ = nullptr;
  for (const Group& g : groups_)
    DrawGroup(items, g, stats);
  glBindVertexArray(0);
}

void SceneRenderer::DrawGroup(const std::vector<Item>& items, const Group& g, RenderStats& stats) {
  const Item& first = items[g.begin];
  const LitProgram& program = textures_.IsCutout(first.texture) ? cutout_ : lit_;
  if (&program != currentProgram_) {
    program.program.Use();
    currentProgram_ = &program;
  }
  const GpuMesh& mesh = *first.mesh;
  glBindVertexArray(mesh.vao);
  // No base instance in OpenGL ES 3.0: point the per-instance attributes at the group.
  const size_t base = g.begin * sizeof(Instance);
  // Records the buffer bound to GL_ARRAY_BUFFER, so instanceVbo_ must still be bound from
  // DrawItems. Set for each group, because the vertex array remembers the offsets of its last
  // draw: a group beginning at item 3 starts at byte 336 and its colours at 400.
  for (GLuint i = 0; i < 7; ++i) {
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(base + std::uintptr_t{i} * 16));
  }
  glBindTexture(GL_TEXTURE_2D, first.texture);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(g.end - g.begin));
  stats.drawCalls += 1;
  stats.instances += static_cast<int>(g.end - g.begin);
}

} // namespace platform::gl
