#include "platform/glfw/png_file.hpp"

#include <string_view>

#include "engine/prefs/atomic_file.hpp"

#ifdef PNG_WITH_ZLIB
#include <zlib.h>

#include <cstdlib>

namespace {
// zlib's deflate at its best, for stb's PNG writer (which frees the result with free()).
unsigned char* DeflateForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr || compress2(out, &size, data, static_cast<uLong>(length), 9) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}
} // namespace
#define STBIW_ZLIB_COMPRESS DeflateForPng
#endif

// Private to this file, so another user of the library cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::glfw {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgb, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    error = "the picture for '" + file.string() + "' has no pixels";
    return false;
  }
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    error =
        "cannot write '" + file.string() + "': the folder '" + folder.string() + "' does not exist";
    return false;
  }
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgb.data(), width * 3, width, height, 3, &length);
  if (png == nullptr) {
    error = "cannot encode the picture for '" + file.string() + "'";
    return false;
  }
  // Replaced whole or not at all, and only a regular file: a FIFO or device at the path is
  // refused, never opened.
  const auto failed = engine::WriteFileAtomically(
      file, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(length)));
  STBIW_FREE(png);
  if (failed) {
    error = *failed;
    return false;
  }
  return true;
}

std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() !=
          static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  // Unfiltered rows: a painted picture of flat colours packs a fifth smaller so than with the
  // writer's choice of filter for each row.
  stbi_write_force_png_filter = 0;
  int length = 0;
  unsigned char* png =
      stbi_write_png_to_mem(pixels.data(), width * channels, width, height, channels, &length);
  stbi_write_force_png_filter = -1;
  if (png == nullptr)
    return {};
  std::vector<uint8_t> bytes(png, png + length);
  STBIW_FREE(png);
  return bytes;
}

} // namespace platform::glfw
