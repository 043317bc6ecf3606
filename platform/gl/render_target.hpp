#pragma once
// An off-screen framebuffer of a given size (colour and depth), and reading its pixels back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_api.hpp"

namespace platform::gl {

class RenderTarget {
public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // `sampled`: the colour is a texture that later draws can read (colorTexture()).
  bool Create(int width, int height, std::string& error, bool sampled = false);
  GLuint colorTexture() const { return texture_; }
  void Bind() const;
  // RGB bytes, the top row first (as image files keep them).
  void ReadRgb(std::vector<uint8_t>& out) const;
  int width() const { return width_; }
  int height() const { return height_; }

private:
  void Release();
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint texture_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

} // namespace platform::gl
