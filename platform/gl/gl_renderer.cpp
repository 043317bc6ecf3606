#include "platform/gl/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform::gl {

namespace {

#ifdef __EMSCRIPTEN__
// A browser names its WebGL renderer only through the debug extension ("WebKit WebGL"
// otherwise); the rasteriser's own name comes back there, as on the desktop.
const char* RendererName() {
  static char name[256] = "";
  EM_ASM(
      {
        var gl = GLctx;
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var text = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        stringToUTF8(text, $0, $1);
      },
      name, sizeof name);
  return name;
}
#else
const char* RendererName() {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}
#endif

bool IsSoftwareRasteriser() {
  const char* name = RendererName();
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

// At this scale or below (every scene pixel covers two output pixels or more a side), the scene
// is stretched over the output with its nearest pixel rather than a blend of four: on a software
// rasteriser the stretch covers every output pixel, and blending four costs it a sixth of the
// frame. Above it the stretch stays smooth.
constexpr float kNearestStretchAtOrBelow = 0.5f;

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

void GlRenderer::DrawScene() {
  scene_.Draw(stats_);
  ui_.DrawWorld(viewProjection_, stats_);
}

bool GlRenderer::DrawScaledScene(float scale, int width, int height, GLuint output) {
  const int sceneWidth =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sceneHeight =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  if (sceneTarget_.width() != sceneWidth || sceneTarget_.height() != sceneHeight) {
    std::string error;
    if (!sceneTarget_.Create(sceneWidth, sceneHeight, error, true))
      return false;
    const GLint stretch = scale <= kNearestStretchAtOrBelow ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.colorTexture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, stretch);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, stretch);
  }
  sceneTarget_.Bind();
  glViewport(0, 0, sceneWidth, sceneHeight);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene();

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

void GlRenderer::DrawOnlyOnChange(bool onlyOnChange) {
  onlyOnChange_ = onlyOnChange;
  redraw_ = true;
}

GlRenderer::Signatures GlRenderer::Collect(engine::Engine& engine, engine::Camera* camera,
                                           float scale, int width, int height) {
  if (camera != nullptr) {
    labels_.clear();
    scene_.Collect(engine, *camera, labels_);
    viewProjection_ = camera->ProjectionMatrix() * camera->ViewMatrix();
    const engine::SceneObject& eye = camera->gameObject();
    ui_.CollectWorld(labels_,
                     {eye.WorldPosition(), eye.Forward(),
                      engine::vec3(eye.WorldMatrix() * engine::vec4(0.0f, 1.0f, 0.0f, 0.0f))});
  } else {
    ui_.ClearWorld();
  }
  ui_.CollectScreen(engine);

  FrameSignature interface;
  interface.Add(width);
  interface.Add(height);
  interface.Add(scale);
  interface.Add(camera != nullptr);
  interface.Add(backdrop);
  ui_.AddTo(interface);
  FrameSignature scene;
  if (camera != nullptr)
    scene_.AddTo(scene);
  return {interface.value(), scene.value()};
}

bool GlRenderer::MaySkip(const Signatures& frame, double now, int width, int height) const {
  if (!onlyOnChange_ || redraw_ || frame.interface != lastDrawn_.interface)
    return false;
  if (frame.scene == lastDrawn_.scene)
    return true;
  return now - lastDrawnAt_ < 1.0 / kAmbientFrameRate &&
         scene_.MovedLessThan(kAmbientPixels, width, height);
}

void GlRenderer::Render(engine::Engine& engine) {
  stats_.Reset();
  if (!ready_)
    return;
  const int width = std::max(1, engine.screenWidth);
  const int height = std::max(1, engine.screenHeight);
  engine::Camera* camera = engine.mainCamera();
  const bool hasScene = camera != nullptr && camera->isActiveAndEnabled();
  const float scale = hasScene ? sceneScale_ : 1.0f;
  const Signatures frame = Collect(engine, hasScene ? camera : nullptr, scale, width, height);
  // NOTE: a frame that would draw what the screen already shows is not drawn at all; the
  // window then keeps the last one (and the game's time goes on as ever).
  const double now = engine.time.unscaledTime;
  if (MaySkip(frame, now, width, height))
    return;
  lastDrawn_ = frame;
  lastDrawnAt_ = now;
  redraw_ = false;
  stats_.drawn = true;
  if (onlyOnChange_ && hasScene)
    scene_.KeepAsDrawn();

  GLint output = 0; // the window's framebuffer or an off-screen one: where the frame goes
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
  if (scale >= 1.0f || !DrawScaledScene(scale, width, height, static_cast<GLuint>(output))) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(backdrop.r, backdrop.g, backdrop.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hasScene)
      DrawScene();
  }
  ui_.DrawScreen(width, height, stats_);
}

} // namespace platform::gl
