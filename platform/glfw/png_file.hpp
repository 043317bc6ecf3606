#pragma once
// Writes an RGB picture (top row first) as a PNG file, or encodes RGB or RGBA pictures to PNG
// bytes in memory (the same bytes for the same pixels, every time).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::glfw {

// False with `error` naming the file and the cause when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgb, std::string& error);

// The PNG bytes of a painted picture (flat colours: its rows are stored unfiltered) of
// `channels` 3 (RGB) or 4 (RGBA, straight alpha) bytes a pixel, top row first; empty when the
// pixels do not make such a picture.
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               const std::vector<uint8_t>& pixels);

} // namespace platform::glfw
