#pragma once
// An icon file (.ico) that holds PNG pictures, one for each size: what browsers read as a
// page's favicon.
#include <cstdint>
#include <vector>

namespace platform::glfw {

struct IcoPicture {
  int size = 0;             // square, 1 to 256 pixels a side
  std::vector<uint8_t> png; // the picture's PNG bytes
};

// The .ico bytes holding `pictures` in their order; empty when a picture has no bytes or a
// size outside 1 to 256.
std::vector<uint8_t> EncodeIco(const std::vector<IcoPicture>& pictures);

} // namespace platform::glfw
