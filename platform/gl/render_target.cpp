/*
 * Builds a framebuffer whose colour is either a texture or a renderbuffer, the unused one keeping
 * the name 0, and reads it back as RGB. Create has to succeed before Bind or ReadRgb is of use,
 * and the object must be destroyed while its OpenGL context is current.
 */
#include "platform/gl/render_target.hpp"

#include <algorithm>

namespace platform::gl {

RenderTarget::~RenderTarget() {
  Release();
}

// Zeroing the names afterwards makes a second call harmless, so Create can run it before building
// anew and again on failure, and the destructor can follow either.
void RenderTarget::Release() {
  if (framebuffer_ != 0)
    glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0)
    glDeleteRenderbuffers(1, &color_);
  if (texture_ != 0)
    glDeleteTextures(1, &texture_);
  if (depth_ != 0)
    glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = texture_ = depth_ = 0;
}

bool RenderTarget::Create(int width, int height, std::string& error, bool sampled) {
  Release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error = "an image of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels cannot be rendered (1 to " + std::to_string(maxSize) + " on each side)";
    return false;
  }
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  // Stays bound when Create succeeds, so the caller's next draws land here unless it binds
  // another.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (sampled) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mip levels, and with only level 0 the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  } else {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the off-screen framebuffer is incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::ReadRgb(std::vector<uint8_t>& out) const {
  // Four channels are read because OpenGL ES guarantees RGBA with unsigned bytes for such a colour
  // buffer; alpha is dropped below.
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Rows are packed without gaps, as the index arithmetic below assumes. The setting is context
  // state and stays in force afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  for (int y = 0; y < height_; ++y) {
    // OpenGL returns the bottom row first, so rows are taken in reverse: with height 3, output row
    // 0 comes from row 2.
    const uint8_t* src = &rgba[static_cast<size_t>(height_ - 1 - y) * width_ * 4];
    uint8_t* dst = &out[static_cast<size_t>(y) * width_ * 3];
    for (int x = 0; x < width_; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
}

} // namespace platform::gl
