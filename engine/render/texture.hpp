#pragma once
// Pictures made in code: a surface a material shows, or the picture of an interface sprite.
// A texture is a recipe: the renderer that first draws it calls `paint` once and uploads the
// result, so a run without a window never paints anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// RGBA, 8 bits a channel, rows bottom first. Sprite pictures hold premultiplied colour.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // A transparent picture of this size.
  void Clear(int w, int h);
  // Out-of-range points are ignored (Set) or read as transparent (Get).
  void Set(int x, int y, vec4 color);
  vec4 Get(int x, int y) const;
};

enum class TextureWrap : uint8_t { Repeat, Clamp };

// What a recipe's picture depends on. `CodeOnly`: nothing but the program's own code (no
// content, setting or argument), so a renderer may keep the picture for later runs of the same
// build under the texture's name, which must then be unique among such textures.
enum class PaintInputs : uint8_t { Anything, CodeOnly };

struct Texture {
  std::string name; // for log lines
  TextureWrap wrap = TextureWrap::Repeat;
  std::function<void(PixelImage&)> paint;
  PaintInputs inputs = PaintInputs::Anything;
};
using TexturePtr = std::shared_ptr<const Texture>;

inline TexturePtr MakeTexture(std::string name, TextureWrap wrap,
                              std::function<void(PixelImage&)> paint,
                              PaintInputs inputs = PaintInputs::Anything) {
  return std::make_shared<const Texture>(Texture{std::move(name), wrap, std::move(paint), inputs});
}

} // namespace engine
