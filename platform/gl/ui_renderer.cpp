/*
 * Turns the interface's object tree and the labels of the 3D scene into triangles, and draws them
 * from one atlas of pictures and glyphs. Collecting walks the objects and fills a batch on the
 * CPU: vertices, plus runs that say which shader draws which stretch of them. A picture missing
 * from the atlas is painted into it on the way, so drawing first sends the changed atlas rows,
 * then the vertices, then one draw call per run. Init has to succeed before any collecting, and
 * AddTo belongs between collecting and drawing, while the changed rows are still pending.
 */
#include "platform/gl/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/gl/build_identity.hpp"

namespace platform::gl {

namespace {

using engine::vec2;
using engine::vec3;
using engine::vec4;

constexpr int kPicturePadding = 3;
constexpr const char* kPictureCacheFile = "interface_pictures.bin";
// Counted from the last picture kept, so a burst of new pictures ends in one write of the file. A
// picture kept in frame 10 is written in frame 101 at the earliest.
constexpr uint64_t kSavePicturesAfterFrames = 90;
// Checked before a picture is painted, not during, so one slow picture can overrun it.
// PaintingSpent applies it in the web build alone.
constexpr std::chrono::milliseconds kPaintingPerFrame{8};

// Buttons: pressed ones darken, ones that cannot be pressed fade.
constexpr float kPressedShade = 0.78f;
constexpr float kDisabledAlpha = 0.55f;

// These travel in each vertex as a float and must agree with the thresholds 0.5, 1.5 and 2.5 in
// the fragment shaders.
constexpr float kModeTexture = 0.0f;
constexpr float kModeGlyph = 1.0f;
constexpr float kModeShape = 2.0f;
constexpr float kModeShadow = 3.0f;

const vec4 kInk{0.14f, 0.11f, 0.10f, 1.0f};
const vec4 kPaper{0.98f, 0.96f, 0.90f, 0.92f};
const vec4 kSliderFill{0.98f, 0.72f, 0.25f, 1.0f};

// Shared by all three programs, so one vertex layout serves every run. The locations match
// SetUpVertexArray; aParams holds the mode, the shape's half size and its corner radius (for a
// shadow, the blur).
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Modes: 0 a picture of the atlas, 1 a glyph (distance field), 2 a rounded rectangle from its
// own distance function, 3 the soft shadow of one. Colours are premultiplied. Every derivative
// is taken before the branch, so all of them are defined.
const char* const kFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uAtlas, vUv);
  float glyphWidth = max(fwidth(texel.a) * 0.75, 0.004);
  vec2 q = abs(vUv) - vParams.yz + vParams.w;
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
  float distWidth = max(fwidth(dist), 1e-4);
  float mode = vParams.x;
  if (mode < 0.5) {
    fragColor = texel * vColor;
  } else if (mode < 1.5) {
    fragColor = vColor * smoothstep(0.5 - glyphWidth, 0.5 + glyphWidth, texel.a);
  } else if (mode < 2.5) {
    fragColor = vColor * clamp(0.5 - dist / distWidth, 0.0, 1.0);
  } else {
    fragColor = vColor * (1.0 - smoothstep(-vParams.w, vParams.w, dist));
  }
}
)";

// Modes 2 and 3 alone, with the same arithmetic, for the big shapes (bars, panels): most of the
// interface's pixels, which need no texel. A software rasteriser runs every branch of the full
// shader, the atlas fetch included, for each of them.
const char* const kShapeFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
out vec4 fragColor;
void main() {
  vec2 q = abs(vUv) - vParams.yz + vParams.w;
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
  float distWidth = max(fwidth(dist), 1e-4);
  if (vParams.x < 2.5) {
    fragColor = vColor * clamp(0.5 - dist / distWidth, 0.0, 1.0);
  } else {
    fragColor = vColor * (1.0 - smoothstep(-vParams.w, vParams.w, dist));
  }
}
)";

// The inside of a big shape: its colour, nothing to compute.
const char* const kFlatFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Shapes of at least this many output pixels go to the shape-only shader; smaller ones stay in
// the run around them, so the interface takes only a few more draw calls.
constexpr float kPlainShapePixels = 16384.0f;

// The blend function in Flush adds the source colour as it is, so alpha has to be multiplied in
// beforehand: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
vec4 Premultiplied(vec4 c) {
  return vec4(vec3(c) * c.a, c.a);
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Expects a colour that is not premultiplied yet. It moves 60% of the way to its grey and fades:
// opaque red has grey 0.30 and becomes (0.58, 0.18, 0.18) with alpha 0.55.
vec4 Desaturated(vec4 c) {
  const float grey = glm::dot(vec3(c), vec3(0.30f, 0.59f, 0.11f));
  return vec4(glm::mix(vec3(c), vec3(grey), 0.6f), c.a * kDisabledAlpha);
}

// Exact comparison is intended for a cache key: the slightest change of size or box must lay the
// text out again.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.fontSize == b.fontSize && a.box == b.box && a.align == b.align &&
         a.richText == b.richText;
}

// Gives the first living component of the type, or null. Disabled ones are returned too, so
// callers check enabled() themselves where it matters.
template <class T> const T* ComponentOf(const engine::SceneObject& o) {
  for (const auto& c : o.components()) {
    if (c->isDestroyed())
      continue;
    if (const auto* t = dynamic_cast<const T*>(c.get()))
      return t;
  }
  return nullptr;
}

// The offsets follow the fields of UiVertex: three floats of position end at 12, two of uv at 20,
// four colour bytes at 24, then four floats of parameters. A change to that struct has to be
// repeated here. The colour bytes are normalised to 0..1 for the shader.
void SetUpVertexArray(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  constexpr GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glBindVertexArray(0);
}

} // namespace

UiRenderer::UiRenderer(engine::Log& log) : log_(&log) {
  for (Batch* b : {&screen_, &world_}) {
    b->vertices.reserve(32768);
    b->runs.reserve(256);
  }
  texts_.reserve(512);
}

// Needs the GL context still current, and the log still alive, since a failed save writes a
// warning. Pictures still waiting for their quiet spell are saved here; GL ignores zero names in
// the two array deletes.
UiRenderer::~UiRenderer() {
  if (pictureCache_ && pictureCache_->unsaved())
    SavePictures();
  if (texture_ != 0)
    glDeleteTextures(1, &texture_);
  const GLuint buffers[2] = {screenVbo_, worldVbo_};
  glDeleteBuffers(2, buffers);
  const GLuint arrays[2] = {screenVao_, worldVao_};
  glDeleteVertexArrays(2, arrays);
}

// Returns false with `error` filled by the shader that failed to build; GL textures and buffers
// are created after all three programs exist.
bool UiRenderer::Init(std::unique_ptr<InterfaceGlyphs> glyphs, std::string& error) {
  glyphs_ = std::move(glyphs);
  atlas_ = &glyphs_->atlas;
  // Pictures come from code, so a kept one is tied to the build that painted it. Without a folder
  // or a build identity there is no cache, and everything is painted in each run.
  if (!glyphs_->cacheFolder.empty() && !ProgramBuildIdentity().empty())
    pictureCache_.emplace(glyphs_->cacheFolder / kPictureCacheFile, ProgramBuildIdentity());
  mips_.Resize(atlas_->width(), atlas_->height());
  pictures_.reserve(64);
  const FontFace& regular = glyphs_->regular;
  // The layouter holds references to these fonts, so glyphs_ must outlive it. Without a bold face
  // the regular one stands in for both.
  layouter_ =
      std::make_unique<TextLayouter>(regular, glyphs_->bold.loaded() ? glyphs_->bold : regular);

  if (!shader_.Build("interface", kVertexShader, kFragmentShader, error))
    return false;
  uProjection_ = shader_.Uniform("uProjection");
  uAtlas_ = shader_.Uniform("uAtlas");
  if (!shapeShader_.Build("interface shapes", kVertexShader, kShapeFragmentShader, error))
    return false;
  uShapeProjection_ = shapeShader_.Uniform("uProjection");
  if (!flatShader_.Build("interface fills", kVertexShader, kFlatFragmentShader, error))
    return false;
  uFlatProjection_ = flatShader_.Uniform("uProjection");

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Level 0 is the atlas itself and 1 to count() are the smaller copies. The limit makes the
  // texture complete without levels below the last one supplied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips_.count());
#ifdef __EMSCRIPTEN__
  // NOTE: WebGL hands out a new texture cleared: only the rows in use are sent, with the first
  // frame's new pictures (sending all 21 MB of levels cost the page's start 30 ms).
  for (int i = 0; i <= mips_.count(); ++i) {
    // Each level halves the one before: a side of 1024 is 128 at level 3. The lower bound of 1
    // matters when one side runs out before the other.
    const int w = std::max(1, atlas_->width() >> i);
    const int h = std::max(1, atlas_->height() >> i);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
#else
  // The smaller levels have to be computed before they are sent below.
  mips_.Update(atlas_->pixels(), {0, atlas_->usedRows()});
  atlas_->TakeChangedRows(); // the whole atlas is sent below
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_->width(), atlas_->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, atlas_->rgba().data());
  for (int i = 1; i <= mips_.count(); ++i) {
    const engine::PixelImage& level = mips_.level(i);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
  }
#endif

  glGenVertexArrays(1, &screenVao_);
  glGenBuffers(1, &screenVbo_);
  SetUpVertexArray(screenVao_, screenVbo_);
  glGenVertexArrays(1, &worldVao_);
  glGenBuffers(1, &worldVbo_);
  SetUpVertexArray(worldVao_, worldVbo_);
  return true;
}

// Paints at once, whatever the frame's budget, for callers that cannot do without the answer: a
// caption is laid out differently with and without its picture. The result points into pictures_,
// so use it before another picture is added.
const vec4* UiRenderer::PictureUv(const engine::Sprite& sprite) {
  bool later = false;
  return FindOrPaint(sprite, false, later);
}

bool UiRenderer::PaintingSpent() const {
#ifdef __EMSCRIPTEN__
  // At least one picture is painted per frame even when the time is already up, so waiting
  // pictures make progress however slow the frames are.
  return paintedThisFrame_ > 0 && std::chrono::steady_clock::now() >= paintingEnds_;
#else
  return false;
#endif
}

// Null has two meanings: with `later` set the picture is waiting for a frame with time left,
// otherwise there is none and the caller draws a plain shape. `later` is set only when `mayWait`
// allows it; the caller initialises it to false.
const vec4* UiRenderer::FindOrPaint(const engine::Sprite& sprite, bool mayWait, bool& later) {
  const engine::TexturePtr& texture = sprite.picture;
  if (!texture) {
    WarnOnce("picture", sprite.name);
    return nullptr;
  }
  for (const Picture& p : pictures_) {
    // A picture made after another died may reuse its address: the weak reference tells them
    // apart.
    if (p.key == texture.get() && !p.ref.expired())
      return p.packed ? &p.uv : nullptr;
  }
  if (mayWait && PaintingSpent()) {
    later = true;
    return nullptr;
  }
  ++paintedThisFrame_;
  Picture entry{texture.get(), texture, vec4(0.0f), false};
  engine::PixelImage pixels;
  PaintPicture(*texture, pixels);
  // A painter may leave the image empty or of the wrong size. The buffer must hold exactly four
  // bytes per pixel, so 64 by 64 needs 16384, before it is copied into the atlas.
  const bool painted = pixels.width > 0 && pixels.height > 0 &&
                       pixels.rgba.size() == static_cast<size_t>(pixels.width * pixels.height) * 4;
  const auto cell =
      painted ? atlas_->Allocate(pixels.width, pixels.height, kPicturePadding) : std::nullopt;
  if (!painted) {
    WarnOnce("picture", sprite.name);
  } else if (cell) {
    atlas_->Copy(*cell, pixels);
    // Half a texel in, so filtering never reaches the neighbour.
    const float inset = 0.5f / static_cast<float>(atlas_->width());
    entry.uv = atlas_->Uv(*cell) + vec4(inset, inset, -inset, -inset);
    entry.packed = true;
  } else {
    log_->Warning("renderer: the interface atlas has no room for the picture '" + texture->name +
                  "'; drawn as a plain shape");
  }
  // Failures are stored too, with `packed` false. The search above then finds them in later
  // frames, and a picture that failed is not painted again while its texture lives.
  pictures_.push_back(entry);
  return pictures_.back().packed ? &pictures_.back().uv : nullptr;
}

// Fills `pixels` from the cache or by running the painter, and leaves it as it came when the
// texture has no painter; the caller checks the result. The cache looks pictures up by name, so
// only those that depend on nothing but code may go through it.
void UiRenderer::PaintPicture(const engine::Texture& texture, engine::PixelImage& pixels) {
  const bool keepable = pictureCache_ && texture.inputs == engine::PaintInputs::CodeOnly;
  if (keepable) {
    std::string why;
    if (const engine::PixelImage* kept = pictureCache_->Find(texture.name, why)) {
      pixels = *kept;
      return;
    }
    if (!why.empty())
      log_->Info("renderer: the picture cache '" + pictureCache_->file().string() +
                 "' is not used (" + why + "); pictures are painted");
  }
  if (texture.paint)
    texture.paint(pixels);
  if (keepable && pixels.width > 0 && pixels.height > 0 &&
      pixels.rgba.size() == static_cast<size_t>(pixels.width * pixels.height) * 4) {
    pictureCache_->Keep(texture.name, pixels);
    // Restarts the quiet spell that CollectScreen waits for before saving.
    lastKept_ = frame_;
  }
}

// Callers check that the cache exists. After a failed write it is dropped, otherwise CollectScreen
// would try again and warn in every following frame; pictures are then simply painted.
void UiRenderer::SavePictures() {
  std::string error;
  if (!pictureCache_->Save(error)) {
    log_->Warning("renderer: the pictures are not kept for the next run: " + error);
    pictureCache_.reset();
  }
}

void UiRenderer::BakeDeferredGlyphs() {
  // Does nothing before Init or once the glyphs are there. Until they are, DrawText and
  // DrawWorldElement leave text out.
  if (!glyphs_ || glyphs_->ready)
    return;
  // The glyphs fill the pictures' last shelf before starting new ones: the atlas says which
  // rows they reached, and the next frame sends those.
  BakeInterfaceGlyphs(*glyphs_, *log_);
  texts_.clear(); // nothing was laid out without glyphs, but no layout may outlive them
}

// Quick filtering samples the nearest mip level instead of blending two, which halves the texels
// read for a shrunken picture. Before the texture exists the call is ignored and the flag stays as
// it was.
void UiRenderer::SetQuickFiltering(bool quick) {
  if (quick == quickFiltering_ || texture_ == 0)
    return;
  quickFiltering_ = quick;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  quick ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
}

// Taking the rows also clears them, so of DrawWorld and DrawScreen the first one in a frame sends
// them and the second finds nothing to do. AddTo reads the same rows and therefore has to run
// earlier.
void UiRenderer::UploadNewPictures() {
  const RowRange changed = atlas_->TakeChangedRows();
  if (changed.empty())
    return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  UploadRows(0, atlas_->pixels(), changed);
  // Recomputes the smaller levels first, because their dirty rows, read in the loop below, come
  // from this update.
  mips_.Update(atlas_->pixels(), changed);
  for (int i = 1; i <= mips_.count(); ++i)
    UploadRows(i, mips_.level(i), mips_.dirty(i));
}

// Writes to the texture bound at the moment, so the caller binds it. `rows` is half open and whole
// rows lie contiguous in memory: at a width of 1024, row 10 starts at byte 40960.
void UiRenderer::UploadRows(int level, const engine::PixelImage& pixels, RowRange rows) {
  if (rows.empty())
    return;
  const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, rows.from, pixels.width, rows.to - rows.from, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels.rgba.data() + rowBytes * static_cast<size_t>(rows.from));
}

// A missing picture is asked for again in every frame, so each name is remembered after its first
// warning. Only the name is compared, not `what`.
void UiRenderer::WarnOnce(std::string_view what, std::string_view name) {
  for (const std::string& w : warned_) {
    if (w == name)
      return;
  }
  warned_.emplace_back(name);
  log_->Warning("renderer: no " + std::string(what) + " is painted for the name '" +
                std::string(name) + "'; drawn as a plain shape");
}

// ---- geometry ----

void UiRenderer::Push(const Basis& b, vec2 local, vec2 uv, vec4 c, float mode, vec3 params) {
  // The object's transform is applied here rather than in a uniform, which lets quads of many
  // objects share one buffer and one draw call.
  const vec3 p = b.At(local);
  batch_->vertices.push_back(UiVertex{p.x, p.y, p.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g),
                                      ToByte(c.b), ToByte(c.a), mode, params.x, params.y,
                                      params.z});
}

const ShaderProgram& UiRenderer::ProgramFor(RunKind kind) const {
  switch (kind) {
  case RunKind::Shape:
    return shapeShader_;
  case RunKind::Flat:
    return flatShader_;
  case RunKind::Full:
    break;
  }
  return shader_;
}

// Call it before pushing the vertices it covers. A run stores just its first vertex and ends where
// the next begins; the same kind again extends the current one. A shape-only quad after 12
// vertices of full-shader quads opens a run at 12.
void UiRenderer::StartRun(RunKind kind) {
  std::vector<Run>& runs = batch_->runs;
  if (runs.empty() || runs.back().kind != kind)
    runs.push_back({static_cast<GLint>(batch_->vertices.size()), kind});
}

// Two triangles from corner to corner; uv.xy belongs to `min` and uv.zw to `max`. It needs the
// full shader, the one of the three that reads the atlas.
void UiRenderer::Textured(const Basis& b, vec2 min, vec2 max, vec4 uv, vec4 c, float mode) {
  StartRun(RunKind::Full);
  const vec3 none(0.0f);
  Push(b, min, vec2(uv.x, uv.y), c, mode, none);
  Push(b, vec2(max.x, min.y), vec2(uv.z, uv.y), c, mode, none);
  Push(b, max, vec2(uv.z, uv.w), c, mode, none);
  Push(b, min, vec2(uv.x, uv.y), c, mode, none);
  Push(b, max, vec2(uv.z, uv.w), c, mode, none);
  Push(b, vec2(min.x, max.y), vec2(uv.x, uv.w), c, mode, none);
}

void UiRenderer::Shape(const Basis& b, vec2 centre, vec2 half, float radius, vec2 min, vec2 max,
                       vec4 c, float mode) {
  // The lengths of the axes are the scale from local units to output units. On screen, 150 by 100
  // at scale 1 covers 15000 pixels and stays in the full run; at scale 1.5 it covers 33750 and
  // counts as big.
  const vec2 s(glm::length(b.ax), glm::length(b.ay));
  const vec2 extent = (max - min) * s;
  const bool big = extent.x * extent.y >= kPlainShapePixels;
  // flatInsides_ is on during the screen pass only, because the margin of two pixels assumes that
  // the basis is measured in pixels.
  if (big && flatInsides_ && ShapeWithFlatInside(b, centre, half, radius, min, max, c, mode))
    return;
  StartRun(big ? RunKind::Shape : RunKind::Full);
  ShapeQuad(b, centre, half, radius, min, max, c, mode);
}

// NOTE: inside the shape's rectangle shrunk by its corner radius (a shadow: twice its blur) and
// two pixels more, the distance is at least a pixel (a shadow: its blur) below zero, where the
// shaders' coverage is exactly 1 and the pixel exactly the colour.
bool UiRenderer::ShapeWithFlatInside(const Basis& b, vec2 centre, vec2 half, float radius, vec2 min,
                                     vec2 max, vec4 c, float mode) {
  const vec2 s(glm::length(b.ax), glm::length(b.ay));
  if (std::min(s.x, s.y) <= 0.0f)
    return false;
  // In local units, hence the division: a radius of 20 at scale 2 gives 21. A shadow with blur 26
  // at scale 1 gives 54.
  const float inset = (mode == kModeShadow ? 2.0f * radius : radius) + 2.0f / std::min(s.x, s.y);
  // Also clipped to the part that is drawn. For half sizes of 200 by 100, radius 20 and scale 1,
  // the inside spans -178..178 by -78..78; a bar filled to x = 0 has its inside end at 0, and the
  // right band is then empty and skipped.
  const vec2 lo = glm::max(min, centre - half + inset);
  const vec2 hi = glm::min(max, centre + half - inset);
  // Nothing has been pushed so far, so Shape can still draw the whole quad itself.
  if (hi.x <= lo.x || hi.y <= lo.y)
    return false;
  StartRun(RunKind::Shape);
  const auto band = [&](vec2 from, vec2 to) {
    if (to.x > from.x && to.y > from.y)
      ShapeQuad(b, centre, half, radius, from, to, c, mode);
  };
  // Bottom and top take the full width, left and right what remains between them. The bands and
  // the inside must not overlap, or a translucent colour would be blended twice there.
  band(min, vec2(max.x, lo.y));
  band(vec2(min.x, hi.y), max);
  band(vec2(min.x, lo.y), vec2(lo.x, hi.y));
  band(vec2(hi.x, lo.y), vec2(max.x, hi.y));
  StartRun(RunKind::Flat);
  const vec3 none(0.0f);
  for (const vec2 p : {lo, vec2(hi.x, lo.y), hi, lo, hi, vec2(lo.x, hi.y)})
    Push(b, p, vec2(0.0f), c, mode, none);
  return true;
}

// Draws the part `min`..`max` of the shape given by `centre`, `half` and `radius`; the caller has
// started the run. The uv carries the scaled offset from the centre, so the shader measures
// distance in output units and corners stay round under uneven scale: scale (2, 1), half (50, 20)
// and radius 10 give the parameters 100, 20 and 10.
void UiRenderer::ShapeQuad(const Basis& b, vec2 centre, vec2 half, float radius, vec2 min, vec2 max,
                           vec4 c, float mode) {
  const vec2 s(glm::length(b.ax), glm::length(b.ay));
  const vec3 params(half.x * s.x, half.y * s.y, radius * std::min(s.x, s.y));
  auto at = [&](vec2 p) { Push(b, p, (p - centre) * s, c, mode, params); };
  at(min);
  at(vec2(max.x, min.y));
  at(max);
  at(min);
  at(max);
  at(vec2(min.x, max.y));
}

void UiRenderer::ShapeTriangle(const Basis& b, vec2 centre, vec2 half, vec2 p0, vec2 p1, vec2 p2,
                               vec4 c) {
  StartRun(RunKind::Full);
  const vec2 s(glm::length(b.ax), glm::length(b.ay));
  // The parameters describe the whole rectangle, not the triangle. The shader thus softens the
  // rectangle's border and leaves no seam between neighbouring triangles of a fan.
  const vec3 params(half.x * s.x, half.y * s.y, 0.0f);
  for (vec2 p : {p0, p1, p2})
    Push(b, p, (p - centre) * s, c, kModeShape, params);
}

// ---- screen pass ----

void UiRenderer::CollectScreen(engine::Engine& engine) {
  // Raised before anything is laid out, since Layout takes a lastUsed of 0 for an entry that was
  // never filled.
  ++frame_;
  batch_ = &screen_;
  screen_.vertices.clear();
  screen_.runs.clear();
  pixelScale_ = engine.ui.scaleFactor();
  // The painting budget is reset here and not in CollectWorld, so pictures of the 3D labels
  // painted before the next call count against it as well.
  paintedThisFrame_ = 0;
  paintingEnds_ = std::chrono::steady_clock::now() + kPaintingPerFrame;
  flatInsides_ = true;
  for (engine::Canvas* canvas : engine.ui.canvases()) {
    // Nested canvases are reached through their parents in DrawObject; starting from them here too
    // would draw them twice.
    if (!engine::UiSystem::IsRootCanvas(*canvas) || !canvas->isActiveAndEnabled())
      continue;
    const engine::SceneObject& o = canvas->gameObject();
    const engine::mat4 parent = o.parent() ? o.parent()->WorldMatrix() : engine::mat4(1.0f);
    DrawObject(o, parent, false);
  }
  flatInsides_ = false;

  // New pictures are written once a while has passed without any.
  if (pictureCache_ && pictureCache_->unsaved() && frame_ > lastKept_ + kSavePicturesAfterFrames)
    SavePictures();

  // Labels that left the screen for a while give their layouts back.
  if (frame_ % 256 == 0) {
    // With a sweep every 256 frames, an unused layout goes 257 to 512 frames after its last use.
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (it->second.lastUsed + 256 < frame_)
        it = texts_.erase(it);
      else
        ++it;
    }
  }
}

void UiRenderer::DrawScreen(int width, int height, RenderStats& stats) {
  // Maps pixels with the origin at the bottom left and y up. The lower bound of 1 keeps a window
  // of zero size from dividing by zero.
  const engine::mat4 projection = glm::ortho(0.0f, static_cast<float>(std::max(1, width)), 0.0f,
                                             static_cast<float>(std::max(1, height)), -1.0f, 1.0f);
  // The order of the vertices alone decides what is on top. Depth writes are still off on return,
  // and GL's depth clear obeys that mask too.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  UploadNewPictures();
  Flush(screen_, screenVao_, screenVbo_, screenCapacity_, projection, stats);
}

// Feeds in what the drawing depends on besides the projection: the vertices and runs of both
// batches, pending atlas rows and the filter.
void UiRenderer::AddTo(FrameSignature& signature) const {
  for (const Batch* b : {&screen_, &world_}) {
    signature.AddAll(std::span<const UiVertex>(b->vertices));
    for (const Run& run : b->runs) {
      signature.Add(run.first);
      signature.Add(run.kind);
    }
  }
  // Pictures packed this frame change the atlas under unchanged vertices.
  signature.Add(!atlas_->changedRows().empty());
  signature.Add(quickFiltering_);
}

// Draws an object before its children and siblings in order, so later ones cover earlier ones.
// `disabled` is passed by value: it spreads down from a button that cannot be pressed, but not to
// its siblings.
void UiRenderer::DrawObject(const engine::SceneObject& o, const engine::mat4& parentWorld,
                            bool disabled) {
  if (!o.activeSelf())
    return;
  // A disabled canvas hides everything below it, not just itself.
  if (const auto* canvas = ComponentOf<engine::Canvas>(o); canvas && !canvas->enabled())
    return;
  const engine::mat4 world = parentWorld * o.LocalMatrix();
  const auto* rt = ComponentOf<engine::RectTransform>(o);
  // The columns of the matrix are the object's origin and its x and y axes, so rotation and scale
  // are both carried along.
  const Basis basis{vec3(world[3]), vec3(world[0]), vec3(world[1])};
  if (rt != nullptr) {
    const engine::Button* button = ComponentOf<engine::Button>(o);
    if (button != nullptr && !(button->interactable && button->enabled()))
      disabled = true;
    const engine::Slider* slider = nullptr;
    bool firstGraphic = true;
    for (const auto& c : o.components()) {
      if (c->isDestroyed() || !c->enabled())
        continue;
      if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
        // The pressed shade goes to the graphic the button names or, when it names none, to an
        // image that comes before any other graphic of the object.
        const bool target = button != nullptr && (button->targetGraphic == image ||
                                                  (!button->targetGraphic && firstGraphic));
        float shade = 1.0f;
        float alpha = 1.0f;
        if (disabled)
          alpha = -1.0f; // disabled look
        else if (target && button->isPressed())
          shade = kPressedShade;
        DrawImage(*image, basis, rt->size, rt->stretch, shade, alpha);
        firstGraphic = false;
      } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
        DrawText(*text, basis, rt->size, disabled ? kDisabledAlpha : 1.0f);
        firstGraphic = false;
      } else if (const auto* s = dynamic_cast<const engine::Slider*>(c.get())) {
        // Remembered and drawn after the loop, so that the bar and knob lie over the object's own
        // images wherever the slider stands among the components.
        slider = s;
      }
    }
    if (slider != nullptr)
      DrawSlider(*slider, basis, rt->size);
  }
  for (const auto& child : o.children())
    DrawObject(*child, world, disabled);
}

// Shading and greying work on the plain colour, so they come before premultiplying. A negative
// `alphaScale` is a signal for the disabled look, not a factor.
void UiRenderer::DrawImage(const engine::Image& image, const Basis& b, vec2 size, bool stretched,
                           float shade, float alphaScale) {
  vec4 color = image.color;
  color = vec4(vec3(color) * shade, color.a);
  if (alphaScale < 0.0f)
    color = Desaturated(color);
  if (color.a <= 0.002f || size.x <= 0.0f || size.y <= 0.0f)
    return;
  const float fill = image.filled ? image.fillAmount() : 1.0f;
  if (fill <= 0.0f)
    return;
  const vec4 c = Premultiplied(color);
  const vec2 half = size * 0.5f;
  vec2 min = -half;
  vec2 max = half;
  const bool radial = image.filled && image.fillMethod == engine::FillMethod::Radial360;
  if (image.filled && !radial) {
    // Vertical fills grow from the bottom, the others from the left: a width of 200 filled to 0.25
    // ends at x = -50.
    if (image.fillMethod == engine::FillMethod::Vertical)
      max.y = -half.y + size.y * fill;
    else
      max.x = -half.x + size.x * fill;
  }

  const engine::Sprite* sprite = image.sprite;
  const bool panelSprite = sprite != nullptr && sprite->shape == engine::SpriteShape::Panel;
  if (sprite != nullptr && !panelSprite) {
    {
      bool later = false;
      const vec4* uv = FindOrPaint(*sprite, true, later);
      // Skipping the image for now avoids a flash of the plain rectangle that stands in for
      // missing pictures.
      if (later)
        return; // drawn once painted, a frame or two on
      if (uv) {
        // A square picture in the middle of a rectangle of another shape.
        vec2 box = size;
        if (sprite->fit == engine::SpriteFit::KeepSquare)
          box = vec2(std::min(size.x, size.y));
        // The fill cuts the picture instead of squeezing it. An image of 200 by 100 has a square
        // from -50 to 50; filled to half its width it ends at x = 0, so fractions 0 to 0.5 of the
        // picture are shown, its left half.
        const vec2 boxMin = -box * 0.5f;
        const vec2 from = glm::max(min, boxMin);
        const vec2 to = glm::min(max, box * 0.5f);
        if (to.x <= from.x || to.y <= from.y)
          return;
        const vec2 a = (from - boxMin) / box;
        const vec2 z = (to - boxMin) / box;
        const vec4 crop(glm::mix(uv->x, uv->z, a.x), glm::mix(uv->y, uv->w, a.y),
                        glm::mix(uv->x, uv->z, z.x), glm::mix(uv->y, uv->w, z.y));
        Textured(b, from, to, crop, c, kModeTexture);
        return;
      }
    }
  }

  const float corner = panelSprite ? 36.0f : 20.0f;
  // The limit keeps small panels from turning into pills: at a height of 60 the radius is 18, not
  // 36. Stretched images keep square corners.
  const float radius = stretched ? 0.0f : std::min(corner, 0.3f * std::min(size.x, size.y));
  // Big opaque panels float over what is under them.
  if (!stretched && !image.filled && size.x >= 300.0f && size.y >= 200.0f && color.a >= 0.95f) {
    const vec2 drop(0.0f, -12.0f);
    const float blur = 26.0f;
    // The quad reaches one blur beyond the shape on each side, which is where the shadow has faded
    // to nothing. It is pushed before the panel so that it lies beneath it.
    Shape(b, drop, half, blur, -half - blur + drop, half + blur + drop,
          vec4(0.0f, 0.0f, 0.0f, 0.30f), kModeShadow);
  }
  if (!radial) {
    Shape(b, vec2(0.0f), half, radius, min, max, c);
    return;
  }
  // Radial fill: from the bottom, clockwise, as a fan clipped to the rectangle.
  const int segments = std::max(3, static_cast<int>(std::ceil(64.0f * fill)));
  // Follows the direction for fraction `t` until it meets the nearest side. 0 is the middle of the
  // bottom and 0.25 the middle of the left side; the huge value stands for a side that the
  // direction runs parallel to.
  auto edgePoint = [&](float t) {
    const float a = -1.5707963f - 6.2831853f * t;
    const vec2 d(std::cos(a), std::sin(a));
    const float k = std::min(std::abs(d.x) > 1e-5f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-5f ? half.y / std::abs(d.y) : 1e9f);
    return d * k;
  };
  vec2 previous = edgePoint(0.0f);
  for (int i = 1; i <= segments; ++i) {
    const vec2 next = edgePoint(fill * static_cast<float>(i) / static_cast<float>(segments));
    ShapeTriangle(b, vec2(0.0f), half, vec2(0.0f), previous, next, c);
    previous = next;
  }
}

// Entries are found by the component's address, which a new label may reuse, so text and style are
// compared as well. Colour is not part of the style: a label that merely fades keeps its layout.
const TextBlock& UiRenderer::Layout(const engine::Text& text, vec2 box, bool rich) {
  CachedText& entry = texts_[&text];
  const TextStyle style{text.fontSize, box, text.align, rich};
  if (entry.lastUsed == 0 || entry.text != text.text() || !SameStyle(entry.style, style)) {
    entry.text = text.text();
    entry.style = style;
    layouter_->LayOut(entry.text, style, entry.block);
  }
  entry.lastUsed = frame_;
  return entry.block;
}

void UiRenderer::DrawText(const engine::Text& text, const Basis& b, vec2 box, float alphaScale) {
  const float alpha = text.color.a * alphaScale;
  if (!glyphs_->ready || text.text().empty() || alpha <= 0.002f)
    return;
  const TextBlock& block = Layout(text, box, text.richText);
  const vec4 plain(vec3(text.color), alpha);
  for (const LaidQuad& g : block.glyphs) {
    // A coloured run brings its own hue but takes the label's alpha, so it fades together with the
    // rest.
    const vec4 color = g.ownColor ? vec4(vec3(g.color), alpha) : plain;
    Textured(b, g.min, g.max, g.uv, Premultiplied(color), kModeGlyph);
  }
  for (const LaidQuad& r : block.rules) {
    const vec4 color = r.ownColor ? vec4(vec3(r.color), alpha) : plain;
    Shape(b, (r.min + r.max) * 0.5f, (r.max - r.min) * 0.5f, 0.0f, r.min, r.max,
          Premultiplied(color));
  }
}

void UiRenderer::DrawSlider(const engine::Slider& slider, const Basis& b, vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f)
    return;
  const vec2 half = size * 0.5f;
  const float f = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
  const float dim = slider.interactable ? 1.0f : kDisabledAlpha;
  const float x = -half.x + size.x * f;
  if (f > 0.0f) {
    // The shape is the full bar, cut at x, which keeps the left end round. The straight cut is
    // hidden by the knob: on a bar of 200 by 20 at a quarter, x is -50 and the knob, 16 in radius,
    // is taller than the bar.
    Shape(b, vec2(0.0f), half, half.y, -half, vec2(x, half.y),
          Premultiplied(vec4(vec3(kSliderFill), dim)));
  }
  const float r = size.y * 0.8f;
  const vec2 knob(x, 0.0f);
  Shape(b, knob, vec2(r + 4.0f), r + 4.0f, knob - r - 4.0f, knob + r + 4.0f,
        Premultiplied(vec4(vec3(kInk), dim)));
  Shape(b, knob, vec2(r), r, knob - r, knob + r, Premultiplied(vec4(1.0f, 1.0f, 1.0f, dim)));
}

// ---- labels and pictures in the 3D scene ----

void UiRenderer::CollectWorld(std::span<const WorldElement> elements,
                              const engine::LabelView& view) {
  // From here the geometry helpers write to the world batch, in scene coordinates; the pointer
  // goes back to the screen batch at the end.
  batch_ = &world_;
  world_.vertices.clear();
  world_.runs.clear();
  for (const WorldElement& e : elements)
    DrawWorldElement(e, view);
  batch_ = &screen_;
}

void UiRenderer::ClearWorld() {
  // With no vertices Flush returns early, and AddTo no longer sees labels of an earlier frame.
  world_.vertices.clear();
  world_.runs.clear();
}

void UiRenderer::DrawWorld(const engine::mat4& viewProjection, RenderStats& stats) {
  // Tested against the scene's depth, so surfaces in front hide the labels. Depth is not written,
  // as the transparent parts of a quad would otherwise hide labels behind it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  UploadNewPictures();
  Flush(world_, worldVao_, worldVbo_, worldCapacity_, viewProjection, stats);
  glDepthMask(GL_TRUE);
}

void UiRenderer::DrawWorldElement(const WorldElement& e, const engine::LabelView& view) {
  // The picture lies on its object's horizontal plane, turned so that it reads upright from
  // the camera; the caption stands at its foot facing the camera (engine/render/world_label).
  const engine::LabelBasis flat = engine::FlatLabelBasis(e.world, view);
  const Basis b{flat.origin, flat.right, flat.up};
  const engine::Text* text = e.caption;
  const bool captioned = text != nullptr && glyphs_->ready && !text->text().empty();
  if (!captioned) {
    if (e.picture != nullptr) {
      const auto* rt = ComponentOf<engine::RectTransform>(e.picture->gameObject());
      DrawImage(*e.picture, b, rt ? rt->size : vec2(2.0f * engine::kWorldPictureHalf), false, 1.0f,
                1.0f);
    }
    return;
  }
  const auto* rt = ComponentOf<engine::RectTransform>(text->gameObject());
  vec2 box = rt ? rt->size : vec2(170.0f, 170.0f);
  vec3 foot = b.origin;
  // Without a usable picture the caption keeps its own box and stands at the object's origin
  // instead of under the picture.
  const vec4* icon = e.picture && e.picture->sprite ? PictureUv(*e.picture->sprite) : nullptr;
  if (icon != nullptr) {
    Textured(b, engine::kCaptionedPictureMin, engine::kCaptionedPictureMax, *icon,
             Premultiplied(e.picture->color), kModeTexture);
    box = engine::kCaptionUnderPictureBox;
    foot = b.At(engine::kCaptionUnderPicture);
  }
  // Caption on a paper pill, so it reads on a slab of any colour; it stands on its foot.
  const TextBlock& block = Layout(*text, box, text->richText);
  // Half the size of the pill, with 12 units of margin at the sides and 4 above and below: text of
  // 100 by 30 gives 62 by 19. Raising the centre by 19 puts the lower edge on the foot.
  const vec2 pill = block.extent * 0.5f + vec2(12.0f, 4.0f);
  const engine::LabelBasis standing = engine::StandingCaptionBasis(foot, flat, view);
  Basis textBasis{standing.At(vec2(0.0f, pill.y)), standing.right, standing.up};
  Shape(textBasis, vec2(0.0f), pill, std::min(pill.y, 20.0f), -pill, pill, Premultiplied(kPaper));
  // White text would vanish on the light paper, so a label left at plain white is written in ink;
  // any other colour is kept.
  const bool plainWhite = text->color == vec4(1.0f);
  for (const LaidQuad& g : block.glyphs) {
    const vec4 color = g.ownColor ? vec4(vec3(g.color), 1.0f) : (plainWhite ? kInk : text->color);
    Textured(textBasis, g.min, g.max, g.uv, Premultiplied(color), kModeGlyph);
  }
}

// ---- drawing ----

void UiRenderer::Flush(const Batch& batch, GLuint vao, GLuint vbo, size_t& capacity,
                       const engine::mat4& projection, RenderStats& stats) {
  const std::vector<UiVertex>& vertices_ = batch.vertices;
  const std::vector<Run>& runs_ = batch.runs;
  if (vertices_.empty())
    return;
  const size_t bytes = vertices_.size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes > capacity) {
    // Room for half as much again, so an interface that grows a little each frame does not outgrow
    // the buffer each time: 40000 bytes reserve 60000.
    capacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan last frame's storage, so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  // Uniforms belong to a program and are set on the one in use, so each of the three gets the
  // matrix before the runs switch between them.
  shapeShader_.Use();
  glUniformMatrix4fv(uShapeProjection_, 1, GL_FALSE, glm::value_ptr(projection));
  flatShader_.Use();
  glUniformMatrix4fv(uFlatProjection_, 1, GL_FALSE, glm::value_ptr(projection));
  shader_.Use();
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(uAtlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao);
  // In painter's order: each run with its own shader.
  for (size_t i = 0; i < runs_.size(); ++i) {
    const GLint first = runs_[i].first;
    // The last run has no successor and ends with the vertices.
    const GLint end =
        i + 1 < runs_.size() ? runs_[i + 1].first : static_cast<GLint>(vertices_.size());
    ProgramFor(runs_[i].kind).Use();
    glDrawArrays(GL_TRIANGLES, first, end - first);
  }
  glBindVertexArray(0);
  stats.drawCalls += static_cast<int>(runs_.size());
  // Six vertices make a quad; the triangles of a radial fill count as half a quad each.
  stats.interfaceQuads += static_cast<int>(vertices_.size() / 6);
}

} // namespace platform::gl
