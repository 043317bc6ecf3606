#pragma once
// The die's faces: the collider "Side(k)" on the face whose outward normal is `normal` (die
// space), and the number of tiles the piece walks when the reading zone touches it, which the
// face opposite shows on top. Side1 faces down at rest with no rotation; each pos[k] of the
// tuning turns "Side(k+1)" down. Opposite faces add up to seven.
#include <array>
#include <string_view>

#include "engine/core/math.hpp"

namespace game {

struct DieFace {
  const char* name;
  engine::vec3 normal;
  int steps;
};

inline constexpr std::array<DieFace, 6> kDieFaces{{{"Side1", {0, -1, 0}, 1},
                                                   {"Side2", {0, 0, 1}, 5},
                                                   {"Side3", {1, 0, 0}, 4},
                                                   {"Side4", {-1, 0, 0}, 3},
                                                   {"Side5", {0, 0, -1}, 2},
                                                   {"Side6", {0, 1, 0}, 6}}};

// The tiles walked when the face collider named `colliderName` touches the reading zone, or 0
// for a name no face has.
int StepsOfFace(std::string_view colliderName);
// The face k (pos[k] rests it on the zone) that walks `steps` tiles, or -1 for none.
int FaceForSteps(int steps);

} // namespace game
