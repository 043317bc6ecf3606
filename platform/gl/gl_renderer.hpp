#pragma once
// The engine's renderer on OpenGL 3.3 core / OpenGL ES 3.0 (WebGL2): the 3D scene through the
// main camera, then the labels placed in the scene, then every interface canvas. It draws into
// whatever framebuffer is bound, over the engine's screen size in pixels.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "platform/gl/render_stats.hpp"
#include "platform/gl/render_target.hpp"
#include "platform/gl/scene_renderer.hpp"
#include "platform/gl/shader_program.hpp"
#include "platform/gl/ui_renderer.hpp"

namespace engine {
class Camera;
class Log;
} // namespace engine

namespace platform::gl {

struct RendererOptions {
  FontPaths fonts;
  // Where baked glyphs are kept between starts (glyph_cache.hpp); empty: baked at every start.
  std::filesystem::path cacheFolder;
};

class GlRenderer : public engine::Renderer {
public:
  explicit GlRenderer(engine::Log& log);
  ~GlRenderer() override;

  // Needs a current GL context; false with `error` when a shader or buffer cannot be made.
  // The interface's glyphs are made here, or handed over already made (MakeInterfaceGlyphs
  // with the options' fonts and cache folder).
  bool Init(const RendererOptions& options, std::string& error);
  bool Init(const RendererOptions& options, std::unique_ptr<InterfaceGlyphs> glyphs,
            std::string& error);
  void Render(engine::Engine& engine) override;

  // The 3D scene at `scale` of the output's resolution per side (from ResolutionScale, 1 unless
  // told), scaled up under the interface, which stays at full resolution; below 1 the interface
  // also reads its atlas with cheaper filtering (one mipmap level a texel, not two), and at half
  // resolution or below the scene is stretched with its nearest pixel instead of a blend of
  // four. Pixels are what a software rasteriser pays for.
  void SetSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }

  const RenderStats& lastFrame() const { return stats_; }
  bool softwareRasteriser() const { return software_; }
  // Colour behind scenes without a camera (the front-end screens).
  engine::vec4 backdrop{0.09f, 0.12f, 0.20f, 1.0f};

private:
  void DrawScene(engine::Engine& engine, engine::Camera& camera);
  // The 3D scene at `scale` of the output's resolution, drawn stretched over the output.
  bool DrawScaledScene(engine::Engine& engine, engine::Camera& camera, float scale, int width,
                       int height, GLuint output);

  engine::Log& log_;
  RendererOptions options_;
  SceneRenderer scene_;
  UiRenderer ui_;
  RenderTarget sceneTarget_; // the scaled-down 3D scene, when one is used
  ShaderProgram present_;    // draws it over the output
  GLuint presentVao_ = 0;
  std::vector<WorldElement> labels_;
  RenderStats stats_;
  float sceneScale_ = 1.0f;
  bool ready_ = false;
  bool software_ = false;
};

} // namespace platform::gl
