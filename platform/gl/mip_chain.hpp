#pragma once
// The smaller copies of the interface atlas that minified text and pictures are drawn from,
// made on the CPU: each level averages 2x2 texels of the one above. Only the rows that changed
// are made again, so a new picture costs its own band of every level, where asking the driver
// to remake the whole chain of a 2048x2048 atlas costs a software rasteriser ~100 ms each time.
#include <vector>

#include "engine/render/texture.hpp"
#include "platform/gl/pixel_atlas.hpp"

namespace platform::gl {

class MipChain {
public:
  // Levels 1.. for a base of this size, down to 1x1, all transparent.
  void Resize(int width, int height);
  // Remakes what base rows `changed` feed in every level; afterwards dirty(level) says which
  // rows of each level changed.
  void Update(const engine::PixelImage& base, RowRange changed);

  int count() const { return static_cast<int>(levels_.size()); } // levels below the base
  const engine::PixelImage& level(int i) const { return levels_[static_cast<size_t>(i) - 1]; }
  RowRange dirty(int i) const { return dirty_[static_cast<size_t>(i) - 1]; }

private:
  std::vector<engine::PixelImage> levels_;
  std::vector<RowRange> dirty_;
};

} // namespace platform::gl
