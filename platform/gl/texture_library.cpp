/*
 * Turns paintable engine textures into GL textures on first request and keeps them in a list that
 * is searched linearly. Get paints, uploads and records an entry; later lookups and IsCutout read
 * that list. Sweep deletes the GL objects whose source texture has died and the destructor deletes
 * the rest, so both need the GL context current.
 */
#include "platform/gl/texture_library.hpp"

#include <algorithm>

namespace platform::gl {

namespace {
// Alpha is every fourth byte, from index 3; one texel at 127 or below is enough, while 128 counts
// as solid.
bool HasHoles(const engine::PixelImage& p) {
  for (size_t i = 3; i < p.rgba.size(); i += 4) {
    if (p.rgba[i] < 128)
      return true;
  }
  return false;
}
} // namespace

TextureLibrary::~TextureLibrary() {
  for (const Entry& e : entries_) {
    if (e.texture != 0)
      glDeleteTextures(1, &e.texture);
  }
}

GLuint TextureLibrary::Upload(const engine::PixelImage& p, engine::TextureWrap wrap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               p.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint mode = wrap == engine::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
  return id;
}

GLuint TextureLibrary::Get(const engine::TexturePtr& texture) {
  if (!texture)
    return 0;
  for (const Entry& e : entries_) {
    // A texture made after another died may reuse its address: the weak reference tells them
    // apart.
    if (e.key == texture.get() && !e.ref.expired())
      return e.texture;
  }
  Entry entry{texture.get(), texture, 0, false};
  engine::PixelImage pixels;
  if (texture->paint)
    texture->paint(pixels);
  if (pixels.width > 0 && pixels.height > 0 &&
      pixels.rgba.size() == static_cast<size_t>(pixels.width * pixels.height) * 4) {
    entry.texture = Upload(pixels, texture->wrap);
    entry.cutout = HasHoles(pixels);
  }
  // An entry is kept even when painting gave no usable pixels, so such a picture yields 0 from
  // then on and is not painted again on each request.
  entries_.push_back(entry);
  return entry.texture;
}

bool TextureLibrary::IsCutout(GLuint texture) const {
  for (const Entry& e : entries_) {
    if (e.texture == texture)
      return e.cutout;
  }
  return false;
}

void TextureLibrary::Sweep() {
  std::erase_if(entries_, [](const Entry& e) {
    if (!e.ref.expired())
      return false;
    if (e.texture != 0)
      glDeleteTextures(1, &e.texture);
    return true;
  });
}

} // namespace platform::gl
