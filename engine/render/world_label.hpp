#pragma once
// How the labels of the 3D scene (a picture and its caption on an object outside any canvas,
// such as a tile's) are laid out, in reference units of the interface (kWorldUnitsPerReference
// world units each at the object's scale). The renderer draws them so, and a test measures them
// so.
//
// A picture lies on its object's horizontal plane, turned to read upright from the camera. A
// caption stands up facing the camera at the foot of its picture, and grows with its distance:
// every caption reads at one size on screen wherever on the board it stands, the far tile's
// as well as the near one's.
#include "engine/core/math.hpp"

namespace engine {

inline constexpr float kWorldUnitsPerReference = 0.01f;
// A picture alone spans this much either side of its middle; over a caption it sits in the
// box from kCaptionedPictureMin to kCaptionedPictureMax, its caption standing behind it (on
// screen: above it), where it hides none of the picture.
inline constexpr float kWorldPictureHalf = 70.0f;
inline constexpr vec2 kCaptionedPictureMin{-52.0f, -30.0f};
inline constexpr vec2 kCaptionedPictureMax{52.0f, 74.0f};
inline constexpr vec2 kCaptionUnderPicture{0.0f, 92.0f}; // the caption's foot: the far edge
inline constexpr vec2 kCaptionUnderPictureBox{220.0f, 56.0f};

// Where a label's reference point p lies: origin + right p.x + up p.y.
struct LabelBasis {
  vec3 origin;
  vec3 right;
  vec3 up;
  vec3 At(vec2 p) const { return origin + right * p.x + up * p.y; }
};

// The camera a label is read by.
struct LabelView {
  vec3 position;
  vec3 forward;
  vec3 up;
};

// On the horizontal plane of `world` (the object's), reading upright from the camera.
LabelBasis FlatLabelBasis(const mat4& world, const LabelView& view);

// A caption whose foot is at `foot`, on the plane of `flat`, standing up facing the camera: its
// size is the plane's (a little larger: it is words), times its distance from the camera over
// the distance at which the camera's line of sight meets that plane. Its reference point
// (0, 0) is the foot.
LabelBasis StandingCaptionBasis(vec3 foot, const LabelBasis& flat, const LabelView& view);

} // namespace engine
