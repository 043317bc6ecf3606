#pragma once
// The surface textures of the 3D scene: each engine::Texture a material hands over is painted
// and uploaded on first use, then kept while the texture lives. The renderer multiplies it with
// the material's colour.
#include <memory>
#include <vector>

#include "engine/render/texture.hpp"
#include "platform/gl/gl_api.hpp"

namespace platform::gl {

class TextureLibrary {
public:
  TextureLibrary() { entries_.reserve(32); }
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;
  ~TextureLibrary();

  // The GL texture of `texture`, made on first use; 0 (untextured) for none or an empty
  // picture.
  GLuint Get(const engine::TexturePtr& texture);
  // Whether the texture has see-through texels, which cut holes in the surface.
  bool IsCutout(GLuint texture) const;
  // Gives back the textures of pictures that no longer exist.
  void Sweep();

  static GLuint Upload(const engine::PixelImage& pixels, engine::TextureWrap wrap);

private:
  struct Entry {
    const engine::Texture* key = nullptr;
    std::weak_ptr<const engine::Texture> ref;
    GLuint texture = 0;
    bool cutout = false;
  };
  std::vector<Entry> entries_;
};

} // namespace platform::gl
