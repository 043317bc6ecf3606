// The game's sprites: every picture of the interface and of the board, painted in code, and the
// plain panels the renderer draws as rounded rectangles.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "game/scenes/art/icon_painter.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/style.hpp"

namespace game::scene_art {

namespace {

using engine::vec2;
using engine::vec4;
using namespace sdf;

// Colours are RGBA with channels from 0 to 1, and those written out here are opaque. A picture
// that needs a see-through shade builds its own vec4, as Star does with kGoldLight at alpha 0.7.
const vec4 kGold = style::palette::kGold;
const vec4 kGoldLight{1.00f, 0.93f, 0.55f, 1.0f};
const vec4 kGoldDark{0.72f, 0.46f, 0.05f, 1.0f};
const vec4 kInk{0.14f, 0.11f, 0.10f, 1.0f};
const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kPaper{0.98f, 0.96f, 0.90f, 1.0f};
const vec4 kRed{0.90f, 0.27f, 0.25f, 1.0f};
const vec4 kGreen{0.30f, 0.78f, 0.35f, 1.0f};
const vec4 kBlue{0.35f, 0.62f, 0.95f, 1.0f};
const vec4 kYellow{1.00f, 0.88f, 0.30f, 1.0f};
const vec4 kGrey{0.70f, 0.70f, 0.74f, 1.0f};

// Turns p about the origin by `deg` degrees, from +x towards +y: (1, 0) turned by 90 becomes (0,
// 1). Turning the sample point instead of a shape turns the shape the other way.
vec2 Rotate(vec2 p, float deg) {
  const float a = glm::radians(deg);
  return vec2(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// ---- shapes shared by several pictures ----

float StarShape(vec2 p) {
  // The corners are worked out on the first call and kept, since a shape function is evaluated
  // again for each point a painter samples. The static point lists in the other shapes serve the
  // same end.
  static const auto pts = StarPoints(vec2(0.0f, -0.06f), 0.95f, 0.42f, 5);
  return Polygon(p, pts);
}

float KeyShape(vec2 q) {
  // The key is laid out flat along x and the sample point is turned by +40 degrees, so the key
  // itself appears turned by -40: the centre of its bow, (-0.48, 0) here, lands near (-0.37, 0.31)
  // in the picture, with the teeth at the lower right.
  const vec2 p = Rotate(q, 40.0f);
  float d = Ring(p, vec2(-0.48f, 0.0f), 0.30f, 0.12f);
  d = Union(d, Box(p, vec2(0.30f, 0.0f), vec2(0.52f, 0.09f), 0.04f));
  d = Union(d, Box(p, vec2(0.58f, -0.17f), vec2(0.06f, 0.12f)));
  d = Union(d, Box(p, vec2(0.78f, -0.19f), vec2(0.06f, 0.14f)));
  return d;
}

float BoltShape(vec2 p) {
  static const std::vector<vec2> pts{{0.18f, 0.72f},   {-0.34f, -0.06f}, {-0.03f, -0.06f},
                                     {-0.16f, -0.72f}, {0.36f, 0.10f},   {0.04f, 0.10f}};
  return Polygon(p, pts);
}

float BulbGlass(vec2 p) {
  float d = Circle(p, vec2(0.0f, 0.22f), 0.55f);
  static const std::vector<vec2> neck{
      {-0.30f, -0.15f}, {0.30f, -0.15f}, {0.22f, -0.42f}, {-0.22f, -0.42f}};
  // The neck runs from y -0.15, inside the circle, down to -0.42, where it is as wide as BulbBase.
  // The base's top is at -0.41, so the two overlap slightly and leave no gap; move them together.
  return Union(d, Polygon(p, neck));
}

float BulbBase(vec2 p) {
  return Box(p, vec2(0.0f, -0.58f), vec2(0.22f, 0.17f), 0.06f);
}

float GearShape(vec2 p) {
  float d = Circle(p, vec2(0.0f), 0.66f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.0f;
    // Tooth centres lie on a circle of radius 0.76, 45 degrees apart. With a half-height of 0.18 a
    // tooth starts at 0.58 from the middle, inside the disc of 0.66, so it joins the disc without
    // a gap.
    const vec2 c = Rotate(vec2(0.0f, 0.76f), a);
    d = Union(d, Box(p, c, vec2(0.15f, 0.18f), 0.04f, a));
  }
  // The hole is cut after the teeth are joined, so it goes through the finished union.
  return Subtract(d, Circle(p, vec2(0.0f), 0.27f));
}

float HouseShape(vec2 p) {
  static const std::vector<vec2> roof{{-0.92f, 0.02f}, {0.0f, 0.86f}, {0.92f, 0.02f}};
  float d = Polygon(p, roof);
  d = Union(d, Box(p, vec2(0.0f, -0.42f), vec2(0.62f, 0.48f)));
  d = Union(d, Box(p, vec2(0.52f, 0.55f), vec2(0.11f, 0.22f)));
  // The doorway is taken out of the shape last, so it is a real hole: Home's white fill leaves it
  // clear.
  return Subtract(d, Box(p, vec2(0.0f, -0.60f), vec2(0.17f, 0.30f), 0.05f));
}

float DoorShape(vec2 p) {
  // The circle's radius equals the box's half-width, 0.5, and its centre lies just below the box's
  // top edge at y 0.40, so the arch runs smoothly into the sides. Change the two sizes together.
  float d =
      Union(Box(p, vec2(0.0f, -0.25f), vec2(0.50f, 0.65f)), Circle(p, vec2(0.0f, 0.38f), 0.5f));
  return d;
}

float WarningShape(vec2 p) {
  static const std::vector<vec2> tri{{0.0f, 0.80f}, {0.86f, -0.70f}, {-0.86f, -0.70f}};
  // Taking 0.08 off a signed distance moves the edge outwards by that much and rounds the corners:
  // the base drops from y -0.70 to -0.78.
  return Polygon(p, tri) - 0.08f;
}

float ExclamationShape(vec2 p) {
  return Union(Segment(p, vec2(0.0f, 0.34f), vec2(0.0f, -0.18f), 0.10f),
               Circle(p, vec2(0.0f, -0.45f), 0.11f));
}

float FlagShape(vec2 p) {
  static const std::vector<vec2> cloth{{-0.42f, 0.82f}, {0.78f, 0.50f}, {-0.42f, 0.14f}};
  return Polygon(p, cloth);
}

// ---- the pictures ----

void Star(IconPainter& g) {
  // Later calls paint over earlier ones, here and in the other pictures, so the order of the
  // layers matters: the outline comes last to cover the edges of the fills.
  g.Fill(StarShape, kGold);
  static const auto inner = StarPoints(vec2(-0.04f, 0.02f), 0.55f, 0.24f, 5);
  g.Fill([](vec2 p) { return Polygon(p, inner); },
         vec4(kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.7f));
  g.Stroke(StarShape, 0.07f, kGoldDark);
}

void Coin(IconPainter& g) {
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), 0.92f); }, kGoldDark);
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), 0.80f); }, kGold);
  g.Fill([](vec2 p) { return Ring(p, vec2(0.0f), 0.64f, 0.035f); }, kGoldDark);
  static const auto emblem = StarPoints(vec2(0.0f, -0.03f), 0.42f, 0.18f, 5);
  g.Fill([](vec2 p) { return Polygon(p, emblem); }, kGoldDark);
}

void Key(IconPainter& g) {
  g.Fill(KeyShape, kGold);
  g.Stroke(KeyShape, 0.06f, kGoldDark);
}

void KeyOutline(IconPainter& g) {
  // The same KeyShape as Key, so both pictures cover the same place at the same size; here the
  // inside is only a quarter-opaque black.
  g.Fill(KeyShape, vec4(0.0f, 0.0f, 0.0f, 0.25f));
  g.Stroke(KeyShape, 0.08f, vec4(0.92f, 0.92f, 0.92f, 0.95f));
}

void EnergyCell(IconPainter& g) {
  // Body and terminal are one union, overlapping between y 0.74 and 0.78, so the stroke follows
  // their common outline and draws no line where they meet.
  auto body = [](vec2 p) {
    return Union(Box(p, vec2(0.0f, -0.06f), vec2(0.56f, 0.84f), 0.16f),
                 Box(p, vec2(0.0f, 0.84f), vec2(0.22f, 0.10f), 0.04f));
  };
  g.Fill(body, kGreen);
  g.Stroke(body, 0.07f, vec4(0.10f, 0.35f, 0.12f, 1.0f));
  g.Fill(BoltShape, kWhite);
}

void SunRays(IconPainter& g) {
  // Splits the circle into sectors of 30 degrees with a ray in the middle of each. A ray takes up
  // 0.44 of its sector: at 15 degrees f is 0.5 and `across` is -0.22, inside the ray; near 0
  // degrees f is close to 0 or 1, in the gap.
  auto rays = [](vec2 p) {
    const float a = std::atan2(p.y, p.x);
    const float sector = 3.14159265f / 6.0f;                        // twelve rays
    // atan2 can go down to -pi, which is -6 sectors; adding 10 whole sectors keeps the angle
    // positive without moving the rays. Otherwise fmod would return negative values for negative
    // angles, and the lower half would have no rays.
    const float f = std::fmod(a + 10.0f * sector, sector) / sector; // 0..1 across a sector
    const float halfRay = 0.22f;
    const float across = std::abs(f - 0.5f) - halfRay;
    // Scaling by the radius and the sector's angle turns the fraction of a sector into a rough
    // distance along the arc, so it is an approximate distance, negative inside a ray.
    return across * glm::length(p) * sector * 0.9f;
  };
  g.FillWith(rays, [](vec2 p) {
    // The clamp keeps the light at zero beyond radius 1. Without it the squared fade would grow
    // again further out: at r = 1.4 it would give 0.16 instead of 0.
    const float r = std::min(glm::length(p), 1.0f);
    return vec4(1.0f, 0.95f, 0.65f, 0.65f * (1.0f - r) * (1.0f - r));
  });
  g.FillWith([](vec2 p) { return Circle(p, vec2(0.0f), 0.55f); },
             [](vec2 p) {
               // r is measured against the disc's own radius, so the alpha falls from 0.45 at the
               // middle to 0 at the rim and the glow shows no edge.
               const float r = glm::length(p) / 0.55f;
               return vec4(1.0f, 0.97f, 0.80f, 0.45f * (1.0f - r * r));
             });
}

void DiceArrow(IconPainter& g) {
  auto arrow = [](vec2 p) {
    // The tip is at y -0.88, so the arrow points down. The shaft reaches a little into the head,
    // which makes them one shape with one outline.
    static const std::vector<vec2> head{{-0.60f, -0.05f}, {0.60f, -0.05f}, {0.0f, -0.88f}};
    return Union(Box(p, vec2(0.0f, 0.38f), vec2(0.20f, 0.48f), 0.06f), Polygon(p, head));
  };
  g.Fill(arrow, kWhite);
  g.Stroke(arrow, 0.08f, kInk);
}

void Hand(IconPainter& g) {
  auto hand = [](vec2 p) {
    float d = Box(p, vec2(0.05f, -0.38f), vec2(0.40f, 0.36f), 0.20f);
    d = Union(d, Segment(p, vec2(-0.10f, -0.10f), vec2(-0.10f, 0.78f), 0.14f));
    d = Union(d, Segment(p, vec2(0.16f, -0.12f), vec2(0.18f, 0.12f), 0.12f));
    d = Union(d, Segment(p, vec2(0.36f, -0.16f), vec2(0.38f, 0.04f), 0.11f));
    d = Union(d, Segment(p, vec2(-0.40f, -0.30f), vec2(-0.58f, -0.02f), 0.12f));
    return d;
  };
  g.Fill(hand, vec4(1.0f, 0.86f, 0.72f, 1.0f));
  g.Stroke(hand, 0.06f, kInk);
  // The cuff's top edge meets the bottom of the palm at y -0.74. It is painted after the outline,
  // so it lies over the line there.
  g.Fill([](vec2 p) { return Box(p, vec2(0.05f, -0.86f), vec2(0.42f, 0.12f), 0.04f); }, kBlue);
}

void Bulb(IconPainter& g, bool lit) {
  if (lit) {
    for (int i = 0; i < 8; ++i) {
      // The ray's direction below is a + 90, that is 36 * i - 36 degrees: i = 1 gives 0 (right), i
      // = 6 gives 180 (left), and those between fan over the top.
      const float a = -90.0f + static_cast<float>(i) * 36.0f - 36.0f;
      // These two would point at -36 and 216 degrees, downwards on either side of the base, so
      // only six rays are drawn.
      if (i == 0 || i == 7)
        continue;
      const vec2 dir = Rotate(vec2(1.0f, 0.0f), a + 90.0f);
      g.Fill(
          [dir](vec2 p) {
            return Segment(p, vec2(0, 0.22f) + dir * 0.72f, vec2(0, 0.22f) + dir * 0.92f, 0.05f);
          },
          kYellow);
    }
  }
  const vec4 glass = lit ? kYellow : kGrey;
  g.Fill(BulbGlass, glass);
  if (lit)
    g.Fill([](vec2 p) { return Circle(p, vec2(-0.18f, 0.40f), 0.14f); },
           vec4(1.0f, 1.0f, 0.9f, 0.8f));
  g.Stroke(BulbGlass, 0.06f, kInk);
  g.Fill(BulbBase, vec4(0.55f, 0.55f, 0.60f, 1.0f));
  g.Stroke(BulbBase, 0.05f, kInk);
}

void Settings(IconPainter& g) {
  g.Fill(GearShape, vec4(0.93f, 0.93f, 0.96f, 1.0f));
  g.Stroke(GearShape, 0.07f, kInk);
}

void Home(IconPainter& g) {
  g.Fill(HouseShape, kWhite);
  g.Stroke(HouseShape, 0.07f, kInk);
}

void Store(IconPainter& g) {
  auto bag = [](vec2 p) { return Box(p, vec2(0.0f, -0.28f), vec2(0.72f, 0.60f), 0.14f); };
  // Keeps just the part of the ring above y 0.30. The second operand is a plain -1 or 1, not a
  // distance, so the cut is hard; the bag, whose top edge is at 0.32, is painted afterwards and
  // hides it.
  auto handle = [](vec2 p) {
    return Intersect(Ring(p, vec2(0.0f, 0.32f), 0.34f, 0.08f), 0.30f - p.y < 0.0f ? -1.0f : 1.0f);
  };
  g.Fill(handle, kInk);
  g.Fill(bag, vec4(0.96f, 0.56f, 0.20f, 1.0f));
  g.Stroke(bag, 0.07f, kInk);
  static const auto emblem = StarPoints(vec2(0.0f, -0.30f), 0.36f, 0.15f, 5);
  g.Fill([](vec2 p) { return Polygon(p, emblem); }, kGoldLight);
}

void Timer(IconPainter& g) {
  g.Fill([](vec2 p) { return Box(p, vec2(0.0f, 0.86f), vec2(0.14f, 0.10f), 0.03f); }, kInk);
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f, -0.06f), 0.82f); }, kWhite);
  g.Stroke([](vec2 p) { return Circle(p, vec2(0.0f, -0.06f), 0.82f); }, 0.12f, kInk);
  // Both hands start at the centre of the face, (0, -0.06), so they must move with it.
  g.Fill([](vec2 p) { return Segment(p, vec2(0.0f, -0.06f), vec2(0.0f, 0.48f), 0.06f); }, kInk);
  g.Fill([](vec2 p) { return Segment(p, vec2(0.0f, -0.06f), vec2(0.36f, -0.06f), 0.06f); }, kRed);
}

void DiceFace(IconPainter& g) {
  auto face = [](vec2 p) { return Box(p, vec2(0.0f), vec2(0.84f), 0.22f); };
  g.Fill(face, kPaper);
  g.Stroke(face, 0.07f, kInk);
  const vec2 pips[5] = {
      {-0.45f, -0.45f}, {0.45f, -0.45f}, {0.0f, 0.0f}, {-0.45f, 0.45f}, {0.45f, 0.45f}};
  for (vec2 c : pips)
    g.Fill([c](vec2 p) { return Circle(p, c, 0.15f); }, kInk);
}

void Gift(IconPainter& g) {
  auto box = [](vec2 p) { return Box(p, vec2(0.0f, -0.32f), vec2(0.72f, 0.52f), 0.04f); };
  auto lid = [](vec2 p) { return Box(p, vec2(0.0f, 0.30f), vec2(0.84f, 0.16f), 0.04f); };
  // The loops of the bow go first, so the lid, whose top is at y 0.46, covers their lowest part.
  // The ribbon comes after box and lid, to run across both.
  g.Fill([](vec2 p) { return Ring(p, vec2(-0.26f, 0.62f), 0.17f, 0.07f); }, kGold);
  g.Fill([](vec2 p) { return Ring(p, vec2(0.26f, 0.62f), 0.17f, 0.07f); }, kGold);
  g.Fill(box, kRed);
  g.Fill(lid, vec4(0.78f, 0.18f, 0.22f, 1.0f));
  g.Fill([](vec2 p) { return Box(p, vec2(0.0f, -0.05f), vec2(0.13f, 0.82f)); }, kGold);
  g.Stroke(box, 0.06f, kInk);
  g.Stroke(lid, 0.06f, kInk);
}

void Warning(IconPainter& g) {
  g.Fill(WarningShape, kRed);
  g.Stroke(WarningShape, 0.07f, kInk);
  // Subtracting an offset from the sample point moves the shape by that offset, so the mark sits
  // 0.08 lower in the triangle.
  g.Fill([](vec2 p) { return ExclamationShape(p - vec2(0.0f, -0.08f)); }, kWhite);
}

void Magnifier(IconPainter& g) {
  g.Fill([](vec2 p) { return Segment(p, vec2(0.25f, -0.25f), vec2(0.78f, -0.78f), 0.13f); },
         vec4(0.55f, 0.33f, 0.18f, 1.0f));
  g.Fill([](vec2 p) { return Circle(p, vec2(-0.18f, 0.18f), 0.55f); },
         vec4(0.75f, 0.90f, 1.0f, 0.85f));
  g.Fill([](vec2 p) { return Ring(p, vec2(-0.18f, 0.18f), 0.55f, 0.10f); }, kInk);
  g.Fill([](vec2 p) { return Circle(p, vec2(-0.36f, 0.38f), 0.12f); },
         vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

void Target(IconPainter& g) {
  // Largest first, because each disc is painted over the one before and leaves only a ring of it
  // showing. Even places are red, so the rim and the bullseye both are.
  const float radii[5] = {0.92f, 0.74f, 0.56f, 0.38f, 0.18f};
  for (int i = 0; i < 5; ++i) {
    const float r = radii[i];
    g.Fill([r](vec2 p) { return Circle(p, vec2(0.0f), r); }, i % 2 == 0 ? kRed : kWhite);
  }
  g.Stroke([](vec2 p) { return Circle(p, vec2(0.0f), 0.92f); }, 0.05f, kInk);
}

void Flag(IconPainter& g) {
  g.Fill([](vec2 p) { return Segment(p, vec2(-0.46f, -0.84f), vec2(-0.46f, 0.86f), 0.07f); }, kInk);
  g.Fill(FlagShape, kRed);
  g.Stroke(FlagShape, 0.05f, kInk);
}

void Door(IconPainter& g) {
  g.Fill(DoorShape, vec4(0.55f, 0.34f, 0.18f, 1.0f));
  // A thin dark seam down the middle makes two leaves of the door; the knob at x 0.28 sits on the
  // right one.
  g.Fill([](vec2 p) { return Box(p, vec2(0.0f, -0.25f), vec2(0.02f, 0.62f)); },
         vec4(0.35f, 0.20f, 0.10f, 1.0f));
  g.Stroke(DoorShape, 0.07f, kInk);
  g.Fill([](vec2 p) { return Circle(p, vec2(0.28f, -0.25f), 0.08f); }, kGold);
}

// An open door with an arrow leaving through it: the way out of the game.
void Leave(IconPainter& g) {
  auto frame = [](vec2 p) { return Box(p, vec2(-0.28f, -0.05f), vec2(0.46f, 0.80f), 0.04f); };
  g.Fill(frame, vec4(0.30f, 0.20f, 0.12f, 1.0f));
  g.Fill([](vec2 p) { return Box(p, vec2(-0.28f, -0.05f), vec2(0.36f, 0.70f)); },
         vec4(1.0f, 0.95f, 0.75f, 1.0f));
  // The leaf's left edge matches the opening's left side, x -0.64 and y -0.75 to 0.65. Its free
  // edge is shorter, from -0.55 to 0.55, which makes it look swung open.
  static const std::vector<vec2> leaf{
      {-0.64f, -0.75f}, {-0.12f, -0.55f}, {-0.12f, 0.55f}, {-0.64f, 0.65f}};
  g.Fill([](vec2 p) { return Polygon(p, leaf); }, vec4(0.55f, 0.34f, 0.18f, 1.0f));
  g.Stroke([](vec2 p) { return Polygon(p, leaf); }, 0.05f, kInk);
  g.Stroke(frame, 0.06f, kInk);
  auto arrow = [](vec2 p) {
    static const std::vector<vec2> head{{0.52f, 0.30f}, {0.96f, -0.05f}, {0.52f, -0.40f}};
    return Union(Box(p, vec2(0.25f, -0.05f), vec2(0.30f, 0.11f), 0.03f), Polygon(p, head));
  };
  g.Fill(arrow, kRed);
  g.Stroke(arrow, 0.05f, kInk);
}

// A screen with the play mark of a video, struck through in red: no video to watch.
void NoVideo(IconPainter& g) {
  auto screen = [](vec2 p) { return Box(p, vec2(0.0f, 0.05f), vec2(0.82f, 0.58f), 0.12f); };
  g.Fill(screen, vec4(0.22f, 0.26f, 0.36f, 1.0f));
  g.Stroke(screen, 0.07f, kInk);
  g.Fill([](vec2 p) { return Box(p, vec2(0.0f, -0.66f), vec2(0.34f, 0.07f), 0.03f); }, kInk);
  static const std::vector<vec2> play{{-0.22f, 0.36f}, {0.34f, 0.05f}, {-0.22f, -0.26f}};
  g.Fill([](vec2 p) { return Polygon(p, play); }, kWhite);
  auto slash = [](vec2 p) { return Segment(p, vec2(-0.78f, -0.62f), vec2(0.78f, 0.72f), 0.09f); };
  g.Fill(slash, kRed);
  g.Stroke(slash, 0.04f, kInk);
}

// A white disc with a dark rim and the symbol inside: reads on a slab of any colour.
template <class Symbol> void Badge(IconPainter& g, Symbol symbol) {
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), 0.96f); }, kInk);
  g.Fill([](vec2 p) { return Circle(p, vec2(0.0f), 0.86f); }, kPaper);
  // Symbols are written for a frame of scale 1; at 0.62 their coordinate 1 lands 0.62 from the
  // middle. Both discs are painted before this, at full size.
  g.SetFrame(vec2(0.0f), 0.62f);
  symbol(g);
  // Puts the full frame back, so whatever is painted after the badge is not shrunk too.
  g.SetFrame(vec2(0.0f), 1.0f);
}

// Width and height in pixels of each painted picture. The shapes use coordinates relative to the
// frame, so they do not depend on it.
constexpr int kPictureSize = 128;

// `paint` is a plain function pointer, so a lambda in the table can't capture anything; that is
// why Bulb and Badge are wrapped in lambdas that spell out their arguments.
struct Entry {
  std::string_view name;
  void (*paint)(IconPainter&); // null: a plain panel
  engine::SpriteFit fit = engine::SpriteFit::KeepSquare;
};

// Several names may share one painter, as "key" and "title_key" do, but each gets its own sprite
// and texture under its own name. Names must be unique, because SpriteNamed returns the first
// match.
constexpr std::array<Entry, 33> kSprites{{
    {"star", Star},
    {"coin", Coin},
    {"key", Key},
    {"key_outline", KeyOutline},
    {"energy_cell", EnergyCell},
    {"sun_rays", SunRays},
    {"dice_arrow", DiceArrow},
    {"hand", Hand},
    {"bulb_on", [](IconPainter& g) { Bulb(g, true); }},
    {"bulb_off", [](IconPainter& g) { Bulb(g, false); }},
    {"settings", Settings},
    {"home", Home},
    {"store", Store},
    {"timer", Timer},
    {"dice_face", DiceFace},
    {"title_reward", Gift},
    {"title_punishment", Warning},
    {"title_clue", Magnifier},
    {"title_objective", Target},
    {"title_hint", [](IconPainter& g) { Bulb(g, true); }},
    {"title_key", Key},
    {"title_leave", Leave},
    {"title_no_video", NoVideo},
    {"tile_start", [](IconPainter& g) { Badge(g, Flag); }},
    {"tile_key", [](IconPainter& g) { Badge(g, Key); }},
    {"tile_exit", [](IconPainter& g) { Badge(g, Door); }},
    {"tile_clue", [](IconPainter& g) { Badge(g, Magnifier); }},
    {"tile_reward", [](IconPainter& g) { Badge(g, Gift); }},
    {"tile_punishment", [](IconPainter& g) { Badge(g, Warning); }},
    {"panel", nullptr},
    {"button", nullptr},
    {"slider", nullptr},
}};

engine::Sprite MakeSprite(const Entry& e) {
  engine::Sprite sprite;
  sprite.name = std::string(e.name);
  sprite.fit = e.fit;
  // A panel gets no picture: its shape tells the renderer to draw it, so it returns before any
  // texture is made.
  if (e.paint == nullptr) {
    sprite.shape = engine::SpriteShape::Panel;
    return sprite;
  }
  // The catalogue's pictures are drawn from code alone: the renderer may keep them between runs.
  sprite.picture = engine::MakeTexture(
      sprite.name, engine::TextureWrap::Clamp,
      [paint = e.paint](engine::PixelImage& out) {
        // The image is set to its size before the painter is built on it.
        out.Clear(kPictureSize, kPictureSize);
        IconPainter painter(out);
        paint(painter);
      },
      engine::PaintInputs::CodeOnly);
  return sprite;
}

// A fixed catalogue that lives as long as the program, so components may keep plain pointers.
const std::array<engine::Sprite, kSprites.size()>& Catalogue() {
  // Built on the first call, once even if several threads arrive together, and not changed
  // afterwards. The array has a fixed size, so the addresses SpriteNamed hands out stay valid.
  static const std::array<engine::Sprite, kSprites.size()> sprites = [] {
    std::array<engine::Sprite, kSprites.size()> out;
    for (size_t i = 0; i < kSprites.size(); ++i)
      out[i] = MakeSprite(kSprites[i]);
    return out;
  }();
  return sprites;
}

} // namespace

// Looks the name up by an exact, case-sensitive match, going through the catalogue in table order.
// The pointer leads into the catalogue, so the caller must not delete it; the first call also
// builds the whole catalogue.
const engine::Sprite* SpriteNamed(std::string_view name) {
  for (const engine::Sprite& sprite : Catalogue()) {
    if (sprite.name == name)
      return &sprite;
  }
  // An unknown name stops a build with assertions on; with NDEBUG defined the caller gets null
  // instead.
  assert(false && "SpriteNamed: add the picture to kSprites in sprite_art.cpp first");
  return nullptr;
}

} // namespace game::scene_art
