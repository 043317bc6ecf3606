/*
 * Scans the face table either way: the name "Side3" gives 4 steps, and 4 steps give index 2 back.
 */
#include "game/board/die_faces.hpp"

namespace game {

int StepsOfFace(std::string_view colliderName) {
  for (const DieFace& face : kDieFaces) {
    if (colliderName == face.name)
      return face.steps;
  }
  return 0;
}

int FaceForSteps(int steps) {
  for (size_t k = 0; k < kDieFaces.size(); ++k) {
    if (kDieFaces[k].steps == steps)
      return static_cast<int>(k);
  }
  return -1;
}

} // namespace game
