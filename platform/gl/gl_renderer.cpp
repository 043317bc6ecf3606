#include "platform/gl/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"

namespace platform::gl {

namespace {
bool IsSoftwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr)
    return false;
  for (const char* word : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
    if (std::strstr(name, word) != nullptr)
      return true;
  }
  return false;
}
} // namespace

GlRenderer::GlRenderer(engine::Log& log) : scene_(log), ui_(log) {
  labels_.reserve(256);
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(const RendererOptions& options, std::string& error) {
  options_ = options;
  software_ = IsSoftwareRasteriser();
  ready_ = scene_.Init(error) && ui_.Init(options.fonts, error);
  return ready_;
}

void GlRenderer::DrawScene(engine::Engine& engine, engine::Camera& camera) {
  labels_.clear();
  scene_.Draw(engine, camera, labels_, stats_);
  const engine::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  ui_.DrawWorld(labels_, viewProjection, camera.gameObject().Forward(), stats_);
}

void GlRenderer::Render(engine::Engine& engine) {
  stats_.Reset();
  if (!ready_)
    return;
  const int width = std::max(1, engine.screenWidth);
  const int height = std::max(1, engine.screenHeight);
  GLint output = 0; // the window's framebuffer or an off-screen one: where the frame goes
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(backdrop.r, backdrop.g, backdrop.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  engine::Camera* camera = engine.mainCamera();
  if (camera != nullptr && camera->isActiveAndEnabled()) {
    const float pixels = static_cast<float>(width) * static_cast<float>(height);
    const float budget = options_.softwareScenePixels;
    float scale = 1.0f;
    if (software_ && budget > 0.0f && pixels > budget)
      scale = std::sqrt(budget / pixels);
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    std::string error;
    if (scale < 1.0f && (sceneTarget_.width() == sceneWidth && sceneTarget_.height() == sceneHeight
                             ? true
                             : sceneTarget_.Create(sceneWidth, sceneHeight, error))) {
      sceneTarget_.Bind();
      glViewport(0, 0, sceneWidth, sceneHeight);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawScene(engine, *camera);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
      glViewport(0, 0, width, height);
      stats_.sceneScale = scale;
    } else {
      DrawScene(engine, *camera);
    }
  }
  ui_.DrawScreen(engine, stats_);
}

} // namespace platform::gl
