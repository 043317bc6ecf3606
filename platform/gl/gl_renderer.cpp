#include "platform/gl/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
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

// A triangle over the whole output, reading the scaled scene with bilinear filtering (cheaper
// on a software rasteriser than a scaling framebuffer blit).
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kPresentFragment = R"(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

} // namespace

GlRenderer::GlRenderer(engine::Log& log) : log_(log), ui_(log) {
  labels_.reserve(256);
}

GlRenderer::~GlRenderer() {
  if (presentVao_ != 0)
    glDeleteVertexArrays(1, &presentVao_);
}

bool GlRenderer::Init(const RendererOptions& options, std::string& error) {
  return Init(options, MakeInterfaceGlyphs(options.fonts, options.cacheFolder, log_), error);
}

bool GlRenderer::Init(const RendererOptions& options, std::unique_ptr<InterfaceGlyphs> glyphs,
                      std::string& error) {
  options_ = options;
  software_ = IsSoftwareRasteriser();
  ready_ = scene_.Init(error) && ui_.Init(std::move(glyphs), error) &&
           present_.Build("present", kPresentVertex, kPresentFragment, error);
  if (ready_) {
    glGenVertexArrays(1, &presentVao_);
    present_.Use();
    glUniform1i(present_.Uniform("uScene"), 0);
  }
  return ready_;
}

void GlRenderer::SetSceneScale(float scale) {
  sceneScale_ = std::clamp(scale, 0.1f, 1.0f);
  ui_.SetQuickFiltering(sceneScale_ < 1.0f);
}

void GlRenderer::DrawScene(engine::Engine& engine, engine::Camera& camera) {
  labels_.clear();
  scene_.Draw(engine, camera, labels_, stats_);
  const engine::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  ui_.DrawWorld(labels_, viewProjection, camera.gameObject().Forward(), stats_);
}

bool GlRenderer::DrawScaledScene(engine::Engine& engine, engine::Camera& camera, float scale,
                                 int width, int height, GLuint output) {
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  if (sceneTarget_.width() != sceneWidth || sceneTarget_.height() != sceneHeight) {
    std::string error;
    if (!sceneTarget_.Create(sceneWidth, sceneHeight, error, true))
      return false;
  }
  sceneTarget_.Bind();
  glViewport(0, 0, sceneWidth, sceneHeight);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(engine, camera);

  glBindFramebuffer(GL_FRAMEBUFFER, output);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  present_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTarget_.colorTexture());
  glBindVertexArray(presentVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  stats_.drawCalls += 1;
  stats_.sceneScale = scale;
  return true;
}

void GlRenderer::Render(engine::Engine& engine) {
  stats_.Reset();
  if (!ready_)
    return;
  const int width = std::max(1, engine.screenWidth);
  const int height = std::max(1, engine.screenHeight);
  GLint output = 0; // the window's framebuffer or an off-screen one: where the frame goes
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);

  engine::Camera* camera = engine.mainCamera();
  const bool hasScene = camera != nullptr && camera->isActiveAndEnabled();
  const float scale = hasScene ? sceneScale_ : 1.0f;
  if (scale >= 1.0f ||
      !DrawScaledScene(engine, *camera, scale, width, height, static_cast<GLuint>(output))) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(backdrop.r, backdrop.g, backdrop.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hasScene)
      DrawScene(engine, *camera);
  }
  ui_.DrawScreen(engine, stats_);
}

} // namespace platform::gl
