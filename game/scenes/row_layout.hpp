#pragma once
// Rows of buttons stacked down a band of a screen, one per entry of a table (the store's
// packages and offers): they keep their full pitch and height while they fit between the first
// and the last row's place, and close up (each row shrinking by as much) when there are more.
#include <algorithm>
#include <cstddef>

namespace game {

struct RowLayout {
  float step;   // from one row's centre down to the next
  float height; // of each row
};

inline RowLayout RowsDown(float firstY, float lastY, std::size_t count, float pitch, float height) {
  const float fits = count > 1 ? (firstY - lastY) / static_cast<float>(count - 1) : pitch;
  const float step = std::min(pitch, fits);
  return {step, height - (pitch - step)};
}

} // namespace game
