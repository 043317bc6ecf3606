#pragma once
// The surface textures of the 3D scene, made in code from their names ("water", "grass",
// "checker", "dice", ...). A material names one in `texture`; the renderer multiplies it with
// the material's colour.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "platform/gl/gl_api.hpp"

namespace engine {
class Log;
}

namespace platform::gl {

// An RGBA picture, rows bottom first.
struct TexturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = true;
};

// The names this library makes.
std::span<const std::string_view> SurfaceTextureNames();
// Makes the named texture's pixels; false for a name it does not know.
bool MakeSurfaceTexture(std::string_view name, TexturePixels& out);

// The die's faces: cells of one to six pips in a 3 x 2 grid (cell of n pips at column
// (n-1) % 3, row (n-1) / 3).
void MakeDiceAtlas(TexturePixels& out);

class TextureLibrary {
public:
  explicit TextureLibrary(engine::Log& log) : log_(&log) {}
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;
  ~TextureLibrary();

  // The texture of that name, made on first use; 0 (untextured) for an unknown name, which is
  // logged once.
  GLuint Get(std::string_view name);
  GLuint dice();
  // Whether the texture has see-through texels, which cut holes in the surface.
  bool IsCutout(GLuint texture) const;

private:
  struct Entry {
    std::string name;
    GLuint texture = 0;
    bool cutout = false;
  };
  static GLuint Upload(const TexturePixels& pixels);
  engine::Log* log_;
  std::vector<Entry> entries_;
  GLuint dice_ = 0;
};

} // namespace platform::gl
