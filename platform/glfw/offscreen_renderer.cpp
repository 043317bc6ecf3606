/*
 * Renders engine frames into a framebuffer of a fixed size and can save one as a PNG. Create must
 * succeed before Render, as it builds the context, the target and the renderer, each needing the
 * one before.
 */
#include "platform/glfw/offscreen_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/glfw/png_file.hpp"

namespace platform::glfw {

OffscreenRenderer::~OffscreenRenderer() {
  // Runs before the members are destroyed, so the renderer goes while the context still exists.
  renderer_.reset();
}

bool OffscreenRenderer::Create(int width, int height, const gl::RendererOptions& options,
                               std::string& error) {
  if (!context_.Create(error))
    return false;
  if (!target_.Create(width, height, error))
    return false;
  renderer_ = std::make_unique<gl::GlRenderer>(*log_);
  return renderer_->Init(options, error);
}

void OffscreenRenderer::Render(engine::Engine& engine) {
  engine.screenWidth = target_.width();
  engine.screenHeight = target_.height();
  // Follows the new screen size, so the interface is laid out for the target before drawing.
  engine.ui.LayoutIfScreenChanged();
  target_.Bind();
  renderer_->Render(engine);
}

void OffscreenRenderer::Finish() const {
  glFinish();
}

bool CaptureScreenshot(engine::Engine& engine, const ScreenshotRequest& request,
                       const gl::RendererOptions& options, std::string& error) {
  OffscreenRenderer offscreen(engine.log);
  if (!offscreen.Create(request.width, request.height, options, error))
    return false;
  engine.screenWidth = request.width;
  engine.screenHeight = request.height;
  // Simulated time: every frame the same length, nothing drawn until the last.
  engine::Renderer* previous = engine.renderer;
  engine.renderer = nullptr;
  const double start = engine.time.unscaledTime;
  // The small slack stops a rounded sum just short of afterSeconds from costing one more step.
  while (engine.time.unscaledTime - start + 1e-9 < request.afterSeconds)
    engine.Step(request.frameTime);
  engine.renderer = previous;
  offscreen.Render(engine);
  std::vector<uint8_t> rgb;
  offscreen.ReadPixels(rgb);
  return WritePng(request.file, request.width, request.height, rgb, error);
}

} // namespace platform::glfw
