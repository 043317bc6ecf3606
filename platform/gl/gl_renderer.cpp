#include "platform/gl/gl_renderer.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"

namespace platform::gl {

GlRenderer::GlRenderer(engine::Log& log) : scene_(log), ui_(log) {
  labels_.reserve(256);
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const RendererOptions& options, std::string& error) {
  ready_ = scene_.Init(error) && ui_.Init(options.fonts, error);
  return ready_;
}

void GlRenderer::Render(engine::Engine& engine) {
  stats_.Reset();
  if (!ready_)
    return;
  const int width = std::max(1, engine.screenWidth);
  const int height = std::max(1, engine.screenHeight);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(backdrop.r, backdrop.g, backdrop.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  engine::Camera* camera = engine.mainCamera();
  if (camera != nullptr && camera->isActiveAndEnabled()) {
    labels_.clear();
    scene_.Draw(engine, *camera, labels_, stats_);
    const engine::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    ui_.DrawWorld(labels_, viewProjection, camera->gameObject().Forward(), stats_);
  }
  ui_.DrawScreen(engine, stats_);
}

} // namespace platform::gl
