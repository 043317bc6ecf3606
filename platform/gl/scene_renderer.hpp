#pragma once
// Draws the 3D scene through the main camera: a sky gradient in the camera's clear colour, every
// active MeshRenderer lit by a sun and a sky, animated objects in the poses their animators
// give, particle bursts and exploded fragments. Objects that share a mesh shape and a
// texture are drawn together with instancing, so a scene of many equal boxes costs a few calls.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_pose.hpp"
#include "engine/core/math.hpp"
#include "platform/gl/frame_signature.hpp"
#include "platform/gl/gl_api.hpp"
#include "platform/gl/render_stats.hpp"
#include "platform/gl/shader_program.hpp"
#include "platform/gl/texture_library.hpp"
#include "platform/gl/ui_renderer.hpp"

namespace engine {
class Animator;
class Camera;
class Engine;
class Log;
class MeshRenderer;
class ParticleEffect;
class SceneObject;
struct Mesh;
} // namespace engine

namespace platform::gl {

class SceneRenderer {
public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Init(std::string& error);

  // Collects what `camera` sees (interface elements found outside any canvas are appended to
  // `labels` for the interface pass), then draws it. Between the two, AddTo signs the frame.
  void Collect(engine::Engine& engine, const engine::Camera& camera,
               std::vector<WorldElement>& labels);
  void AddTo(FrameSignature& signature) const;
  void Draw(RenderStats& stats);

  // Whether what was collected differs from the frame last kept (KeepAsDrawn) by slow motion
  // only: the same things of the same colours, none of them (nor the camera's view of them)
  // moved by `pixels` or more on a `width` x `height` output; textures may have flowed.
  bool MovedLessThan(float pixels, int width, int height) const;
  // Keeps what was collected as the frame on the screen.
  void KeepAsDrawn();

private:
  // The sky gradient on the far plane, after the opaque scene: only uncovered pixels get it.
  void DrawSky(engine::vec4 color, RenderStats& stats);
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Instance {
    engine::mat4 model;
    engine::vec4 color;
    engine::vec4 uvTransform; // scale xy, offset zw
    engine::vec4 params;      // x emission, y edge fade, zw 1 / the mesh's half size in x and z
  };
  struct Item {
    const GpuMesh* mesh;
    GLuint texture;
    float depth;  // distance from the camera, for sorting see-through items
    float radius; // of the bounding sphere, for drawing small things before big ones
    Instance instance;
  };
  struct Group {
    size_t begin;
    size_t end;
    float radius;
  };
  struct MeshEntry {
    std::weak_ptr<const engine::Mesh> ref;
    const GpuMesh* gpu = nullptr;
  };

  void Collect(const engine::SceneObject& o, const engine::mat4& parentWorld,
               std::vector<WorldElement>& labels);
  void AddRenderer(const engine::MeshRenderer& r, const engine::mat4& world);
  void AddParticles(const engine::ParticleEffect& fx, const engine::mat4& world);
  void AddFragments(engine::Engine& engine);
  void Add(const GpuMesh* mesh, GLuint texture, bool transparent, float radius,
           const Instance& instance);
  const GpuMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
  const GpuMesh* Upload(const engine::Mesh& mesh, uint64_t contentKey);
  // Draws runs of equal mesh and texture; `smallFirst` orders the runs by size, so that the
  // small things near the camera hide a large ground behind them before it is shaded (early depth
  // rejection).
  void DrawItems(std::vector<Item>& items, bool smallFirst, RenderStats& stats);
  void DrawGroup(const std::vector<Item>& items, const Group& g, RenderStats& stats);

  // The lit program; the cut-out variant discards see-through texels, which costs the
  // rasteriser its early depth test, so only surfaces with such textures use it.
  struct LitProgram {
    ShaderProgram program;
    GLint uViewProjection = -1;
    GLint uCameraPosition = -1;
    GLint uLightDirection = -1;
    GLint uSkyColor = -1;
    GLint uGroundColor = -1;
    GLint uFogColor = -1;
    GLint uFogStart = -1;
    GLint uFogDensity = -1;
    GLint uTexture = -1;
    bool Build(const char* name, const char* defines, std::string& error);
  };
  struct Lighting {
    engine::mat4 viewProjection;
    engine::vec3 light, sky, ground, fog;
    float fogStart;
    float fogDensity;
  };
  static void SetLighting(const LitProgram& p, const Lighting& l, engine::vec3 camera);

  TextureLibrary textures_;
  LitProgram lit_;
  LitProgram cutout_;
  ShaderProgram sky_;
  GLint uSkyTop_ = -1;
  GLint uSkyBottom_ = -1;
  GLint uSkyInverseViewProjection_ = -1;
  GLint uSkyCameraPosition_ = -1;
  GLuint white_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint skyVao_ = 0;

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> uploads_;
  std::unordered_map<const engine::Animator*, engine::PosePlayback> poses_;
  const GpuMesh* cube_ = nullptr;
  std::shared_ptr<const engine::Mesh> cubeMesh_;

  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<Item> drawnOpaque_; // what the frame on the screen showed
  std::vector<Item> drawnTransparent_;
  engine::mat4 drawnViewProjection_{1.0f};
  std::vector<Instance> upload_;
  std::vector<Group> groups_;
  const void* currentProgram_ = nullptr;
  Lighting lighting_{};
  engine::vec4 skyColor_{0.0f};
  engine::vec3 cameraPosition_{0.0f};
  double time_ = 0.0;
};

} // namespace platform::gl
