#pragma once
// Renders the engine's scene into an image of a chosen size without showing a window: the
// screenshot command, the screenshot tests and the frame benchmark use it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/render_target.hpp"
#include "platform/glfw/offscreen_context.hpp"

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace platform::glfw {

class OffscreenRenderer {
public:
  explicit OffscreenRenderer(engine::Log& log) : log_(&log) {}
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
  ~OffscreenRenderer();

  // The GL context, the renderer and an image of `width` x `height`; false with `error`.
  bool Create(int width, int height, const gl::RendererOptions& options, std::string& error);

  // Draws one frame of the engine's scene (the engine's screen size becomes the image's).
  void Render(engine::Engine& engine);
  // Waits until the GPU (or the software rasteriser) has finished the frame.
  void Finish() const;
  // RGB bytes of the last frame, the top row first.
  void ReadPixels(std::vector<uint8_t>& rgb) const { target_.ReadRgb(rgb); }

  gl::GlRenderer& renderer() { return *renderer_; }
  const std::string& contextDescription() const { return context_.description(); }
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }

private:
  engine::Log* log_;
  OffscreenContext context_; // destroyed last: the GL objects below need it current
  std::unique_ptr<gl::GlRenderer> renderer_;
  gl::RenderTarget target_;
};

struct ScreenshotRequest {
  std::filesystem::path file;
  double afterSeconds = 0.0;
  int width = 540;
  int height = 960;
  double frameTime = 1.0 / 45.0;
};

// Steps `engine` (whose scene is loaded) in frames of simulated time until `afterSeconds` have
// passed, renders the next frame off-screen and writes it as a PNG. False with `error`.
bool CaptureScreenshot(engine::Engine& engine, const ScreenshotRequest& request,
                       const gl::RendererOptions& options, std::string& error);

} // namespace platform::glfw
