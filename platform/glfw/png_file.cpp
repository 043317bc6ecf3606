#include "platform/glfw/png_file.hpp"

#include <cerrno>
#include <cstring>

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
  errno = 0;
  if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    error = "cannot write '" + file.string() + "'" +
            (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

} // namespace platform::glfw
