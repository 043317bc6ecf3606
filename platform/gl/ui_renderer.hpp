#pragma once
// Draws the interface: every root canvas in sort order, depth first, images (colours, pictures,
// filled bars), labels (signed-distance font, rich text, fitted to their boxes), button states
// and sliders. All of it goes into one vertex buffer over one atlas texture and is drawn with a
// single call; labels and pictures placed in the 3D scene (outside any canvas) take a second.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/world_label.hpp"
#include "platform/gl/font_face.hpp"
#include "platform/gl/frame_signature.hpp"
#include "platform/gl/gl_api.hpp"
#include "platform/gl/interface_glyphs.hpp"
#include "platform/gl/mip_chain.hpp"
#include "platform/gl/picture_cache.hpp"
#include "platform/gl/pixel_atlas.hpp"
#include "platform/gl/render_stats.hpp"
#include "platform/gl/shader_program.hpp"
#include "platform/gl/text_layout.hpp"

namespace engine {
class Component;
class Engine;
class Image;
class Log;
class SceneObject;
class Slider;
class Text;
struct Sprite;
} // namespace engine

namespace platform::gl {

// A label found in the 3D scene (an object outside any canvas): its picture, its caption, or
// the picture over its caption; with the world matrix it is drawn at.
struct WorldElement {
  const engine::Image* picture = nullptr;
  const engine::Text* caption = nullptr;
  engine::mat4 world{1.0f};
};

struct UiVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
  float mode, p1, p2, p3;
};

class UiRenderer {
public:
  explicit UiRenderer(engine::Log& log);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Takes the atlas with its glyphs (MakeInterfaceGlyphs) and makes the GL objects; only a GL
  // failure returns false.
  bool Init(std::unique_ptr<InterfaceGlyphs> glyphs, std::string& error);

  // Bakes the glyphs of faces handed over unbaked (LoadInterfaceFaces) into the atlas, beside
  // the pictures packed meanwhile, and sends them with the next frame. Labels are drawn from
  // then on. Nothing to do when the glyphs are baked already.
  void BakeDeferredGlyphs();

  // One mipmap level a texel instead of two: a third cheaper on a software rasteriser, for a
  // window that cannot keep up (GlRenderer::SetSceneScale).
  void SetQuickFiltering(bool quick);

  // A frame in two halves: what the interface shows is collected first (the screen's canvases;
  // the labels in the 3D scene), so that the frame's signature can be taken before anything is
  // drawn; then it is drawn.
  void CollectScreen(engine::Engine& engine);
  void CollectWorld(std::span<const WorldElement> elements, const engine::LabelView& view);
  void ClearWorld(); // a frame without a 3D scene
  void AddTo(FrameSignature& signature) const;
  void DrawScreen(int width, int height, RenderStats& stats);
  void DrawWorld(const engine::mat4& viewProjection, RenderStats& stats);

  // Where the atlas keeps the sprite's picture, painted and packed on first use; null for a
  // sprite without one (logged once) or when the atlas is full.
  const engine::vec4* PictureUv(const engine::Sprite& sprite);
  const PixelAtlas& atlas() const { return *atlas_; }

private:
  // PictureUv; with `mayWait`, a picture not painted yet waits for a later frame (`later`) once
  // this frame's painting time is spent.
  const engine::vec4* FindOrPaint(const engine::Sprite& sprite, bool mayWait, bool& later);
  // In a browser a frame paints new pictures for kPaintingPerFrame at most (one at least): the
  // rest are painted in the next frames, so no task of the page's start blocks it long.
  bool PaintingSpent() const;
  // Maps an element's local reference units to output coordinates.
  struct Basis {
    engine::vec3 origin;
    engine::vec3 ax;
    engine::vec3 ay;
    engine::vec3 At(engine::vec2 p) const { return origin + ax * p.x + ay * p.y; }
  };
  struct CachedText {
    std::string text;
    TextStyle style;
    TextBlock block;
    uint64_t lastUsed = 0;
  };

  // `disabled`: the object sits on (or is) a button that cannot be pressed, so its pictures
  // and labels take the disabled look.
  void DrawObject(const engine::SceneObject& o, const engine::mat4& parentWorld, bool disabled);
  void DrawImage(const engine::Image& image, const Basis& basis, engine::vec2 size, bool stretched,
                 float tint, float alphaScale);
  void DrawText(const engine::Text& text, const Basis& basis, engine::vec2 box, float alphaScale);
  void DrawSlider(const engine::Slider& slider, const Basis& basis, engine::vec2 size);
  void DrawWorldElement(const WorldElement& e, const engine::LabelView& view);
  const TextBlock& Layout(const engine::Text& text, engine::vec2 box, bool rich);

  // Geometry into the current vertex list.
  void Textured(const Basis& b, engine::vec2 min, engine::vec2 max, engine::vec4 uv,
                engine::vec4 color, float mode);
  void Shape(const Basis& b, engine::vec2 centre, engine::vec2 half, float radius, engine::vec2 min,
             engine::vec2 max, engine::vec4 color, float mode = 2.0f);
  // A big shape on the screen as the band around its edge, where the distance function shapes
  // the pixels, and a plain fill inside, where it would come out as the flat colour anyway:
  // the same pixels for much less shading. False when the shape has no such inside.
  bool ShapeWithFlatInside(const Basis& b, engine::vec2 centre, engine::vec2 half, float radius,
                           engine::vec2 min, engine::vec2 max, engine::vec4 color, float mode);
  void ShapeQuad(const Basis& b, engine::vec2 centre, engine::vec2 half, float radius,
                 engine::vec2 min, engine::vec2 max, engine::vec4 color, float mode);
  void ShapeTriangle(const Basis& b, engine::vec2 centre, engine::vec2 half, engine::vec2 p0,
                     engine::vec2 p1, engine::vec2 p2, engine::vec4 color);
  // Which shader draws a run of the interface.
  enum class RunKind : uint8_t {
    Full,  // pictures, glyphs and small shapes
    Shape, // big shapes: the distance function alone
    Flat,  // the insides of big shapes: the colour alone
  };
  // Starts a run of that shader, unless the current run is one.
  void StartRun(RunKind kind);
  const ShaderProgram& ProgramFor(RunKind kind) const;
  void Push(const Basis& b, engine::vec2 local, engine::vec2 uv, engine::vec4 color, float mode,
            engine::vec3 params);
  struct Run {
    GLint first = 0; // vertex
    RunKind kind = RunKind::Full;
  };
  struct Batch {
    std::vector<UiVertex> vertices;
    std::vector<Run> runs;
  };
  void Flush(const Batch& batch, GLuint vao, GLuint vbo, size_t& capacity,
             const engine::mat4& projection, RenderStats& stats);
  // Sends the rows of the atlas that new pictures changed, and what they change below them.
  void UploadNewPictures();
  void UploadRows(int level, const engine::PixelImage& pixels, RowRange rows);
  void WarnOnce(std::string_view what, std::string_view name);
  // The recipe's picture: read from the picture cache when it keeps it, else painted (and kept
  // when the recipe allows).
  void PaintPicture(const engine::Texture& texture, engine::PixelImage& pixels);
  void SavePictures();

  engine::Log* log_;
  std::unique_ptr<InterfaceGlyphs> glyphs_;
  PixelAtlas* atlas_ = nullptr; // the glyphs' atlas, where pictures are packed too
  MipChain mips_;
  std::unique_ptr<TextLayouter> layouter_;
  struct Picture {
    const engine::Texture* key = nullptr;
    std::weak_ptr<const engine::Texture> ref;
    engine::vec4 uv{0.0f};
    bool packed = false;
  };
  std::vector<Picture> pictures_;
  std::optional<PictureCache> pictureCache_;
  uint64_t lastKept_ = 0; // the frame a picture was last kept
  std::unordered_map<const engine::Text*, CachedText> texts_;
  std::vector<std::string> warned_;
  Batch screen_;
  Batch world_;
  Batch* batch_ = &screen_; // the one geometry goes into
  uint64_t frame_ = 0;
  std::chrono::steady_clock::time_point paintingEnds_{};
  int paintedThisFrame_ = 0;
  float pixelScale_ = 1.0f; // output units per reference unit, for corner radii

  ShaderProgram shader_;
  GLint uProjection_ = -1;
  GLint uAtlas_ = -1;
  ShaderProgram shapeShader_;
  GLint uShapeProjection_ = -1;
  ShaderProgram flatShader_;
  GLint uFlatProjection_ = -1;
  bool flatInsides_ = false; // while the screen pass draws (not in the 3D scene's perspective)
  GLuint texture_ = 0;
  bool quickFiltering_ = false;
  GLuint screenVao_ = 0;
  GLuint screenVbo_ = 0;
  size_t screenCapacity_ = 0;
  GLuint worldVao_ = 0;
  GLuint worldVbo_ = 0;
  size_t worldCapacity_ = 0;
};

} // namespace platform::gl
