#pragma once
// The engine's renderer on OpenGL 3.3 core / OpenGL ES 3.0 (WebGL2): the 3D scene through the
// main camera, then the labels placed in the scene, then every interface canvas. It draws into
// whatever framebuffer is bound, over the engine's screen size in pixels.
#include <cstdint>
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

  // Whether a frame that would draw exactly what the last drawn one did is skipped (nothing
  // drawn, lastFrame().drawn false). Off unless told: screenshots and tests draw every frame.
  // The frame's signature covers the output's size, the scene scale, every instance of the 3D
  // scene with the camera and its lighting, and every vertex of the interface. A frame whose
  // interface is unchanged and whose 3D scene only moved slowly (less than kAmbientPixels since
  // the last drawn frame: a backdrop turning, water flowing) is drawn at kAmbientFrameRate.
  static constexpr float kAmbientPixels = 3.0f;
  static constexpr double kAmbientFrameRate = 15.0;
  void DrawOnlyOnChange(bool onlyOnChange);
  // Bakes glyphs handed over unbaked (UiRenderer::BakeDeferredGlyphs); the next frame shows them.
  void BakeDeferredGlyphs() {
    ui_.BakeDeferredGlyphs();
    redraw_ = true;
  }
  // The next frame is drawn whatever it shows (the window's contents were lost or damaged).
  void RedrawNextFrame() { redraw_ = true; }

  const RenderStats& lastFrame() const { return stats_; }
  bool softwareRasteriser() const { return software_; }
  // Colour behind scenes without a camera (the front-end screens).
  engine::vec4 backdrop{0.09f, 0.12f, 0.20f, 1.0f};

private:
  // What the frame shows, collected (no drawing yet), and its signature: of the interface (with
  // the output's size and scale) and of the 3D scene.
  struct Signatures {
    uint64_t interface = 0;
    uint64_t scene = 0;
  };
  Signatures Collect(engine::Engine& engine, engine::Camera* camera, float scale, int width,
                     int height);
  // Whether the frame need not be drawn: nothing changed since the last drawn one, or only slow
  // motion in the 3D scene and the last was drawn less than an ambient frame ago.
  bool MaySkip(const Signatures& frame, double now, int width, int height) const;
  void DrawScene();
  // The 3D scene at `scale` of the output's resolution, drawn stretched over the output.
  bool DrawScaledScene(float scale, int width, int height, GLuint output);

  engine::Log& log_;
  RendererOptions options_;
  SceneRenderer scene_;
  UiRenderer ui_;
  RenderTarget sceneTarget_; // the scaled-down 3D scene, when one is used
  ShaderProgram present_;    // draws it over the output
  GLuint presentVao_ = 0;
  std::vector<WorldElement> labels_;
  RenderStats stats_;
  engine::mat4 viewProjection_{1.0f};
  float sceneScale_ = 1.0f;
  Signatures lastDrawn_;      // of the last frame drawn
  double lastDrawnAt_ = -1e9; // its time (the engine's unscaled clock)
  bool onlyOnChange_ = false;
  bool redraw_ = true;
  bool ready_ = false;
  bool software_ = false;
};

} // namespace platform::gl
