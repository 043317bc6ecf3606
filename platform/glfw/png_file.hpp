#pragma once
// Writes an RGB picture (top row first) as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::glfw {

// False with `error` naming the file and the cause when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgb, std::string& error);

} // namespace platform::glfw
