// The surfaces of the 3D scene, painted in code (bright detail maps: the material's colour
// carries the hue), and the die: its faces of pips and the mesh that shows them.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/scenes/scene_art.hpp"

namespace game::scene_art {

namespace {

using engine::vec2;
using engine::vec3;

constexpr float kTau = 6.28318530718f;

// ---- tileable noise: lattice values repeat every `period` cells ----

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so the large products are well defined and the same
  // inputs give the same value on each run.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly; the result runs from 0 to 1, both included.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Maps 0 to 0 and 1 to 1 with a slope of zero at both ends, so noise shows no crease along lattice
// lines. 0.25 becomes 0.156.
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// Value noise at (u, v) in [0,1), with `period` lattice cells across the texture.
float Noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period);
  const float y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0));
  const float fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int i, int j) {
    // Wraps the index so the last cell blends into the first. % keeps the sign in C++, hence the
    // added period: with period 8, -1 becomes 7 and 8 becomes 0.
    return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), fx);
  const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return glm::mix(a, b, fy);
}

// Adds octaves of Noise, each with twice the cells and half the weight of the one before. Doubling
// a whole period keeps the sum tileable. Dividing by the weights, 0.9375 for four octaves, holds
// the result in 0 to 1; octaves must be at least 1 or that divides by zero.
float Fbm(float u, float v, int period, int seed, int octaves = 4) {
  float sum = 0.0f;
  float amp = 0.5f;
  float norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(u, v, period << o, seed + o * 17);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Distance to the nearest of a tileable grid of jittered points (cells of lava and rock).
float Cells(float u, float v, int period, int seed, float* secondOut = nullptr) {
  const float x = u * static_cast<float>(period);
  const float y = v * static_cast<float>(period);
  const int cx = static_cast<int>(std::floor(x));
  const int cy = static_cast<int>(std::floor(y));
  // Larger than a distance within the 3 by 3 block can be (under 2.83), so both values get
  // replaced.
  float best = 9.0f;
  float second = 9.0f;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i;
      const int gy = cy + j;
      // The jitter comes from the wrapped cell, the position from the unwrapped one. With period
      // 6, cell -1 takes the jitter of cell 5 but lies left of cell 0, so distances run on across
      // the texture's edge.
      const int wx = ((gx % period) + period) % period;
      const int wy = ((gy % period) + period) % period;
      const vec2 p(static_cast<float>(gx) + Hash(wx, wy, seed),
                   static_cast<float>(gy) + Hash(wx, wy, seed + 1));
      const float d = glm::length(p - vec2(x, y));
      if (d < best) {
        // The old nearest becomes the runner-up. Callers use second - first, which is 0 on the
        // border between two cells and grows towards a cell's point.
        second = best;
        best = d;
      } else if (d < second) {
        second = d;
      }
    }
  }
  if (secondOut)
    *secondOut = second;
  return best;
}

// Opaque unless the paint gives an alpha: a texel with none is cut out of the surface.
struct Rgba {
  engine::vec4 value;
  Rgba(vec3 c) : value(c, 1.0f) {}
  Rgba(engine::vec4 c) : value(c) {}
  explicit operator engine::vec4() const { return value; }
};

// Calls paint once per texel, at its centre, so u and v stay strictly between 0 and 1. Through
// Rgba a painter may return vec3, which gives an opaque texel, or vec4. Colours are clamped before
// rounding, since a value above 1 would not fit a byte.
template <class Paint> void Fill(engine::PixelImage& out, int width, int height, Paint paint) {
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width * height) * 4, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      const engine::vec4 c =
          glm::clamp(engine::vec4(Rgba(paint(u, v))), engine::vec4(0.0f), engine::vec4(1.0f));
      uint8_t* p = &out.rgba[static_cast<size_t>(y * width + x) * 4];
      for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(std::lround(c[i] * 255.0f));
    }
  }
}

// ---- the surfaces (bright detail maps: the material's colour carries the hue) ----

vec3 Water(float u, float v) {
  // Whole-number multiples of u and v inside the sines make the waves meet at the texture's edges.
  // Change them to other whole numbers only.
  const float w1 = std::sin(kTau * (2.0f * u + 0.35f * std::sin(kTau * v)));
  const float w2 = std::sin(kTau * (3.0f * v + 0.25f * std::sin(kTau * 2.0f * u)));
  // The base lies in 0 to 1, and the sixth power leaves bright crests just where both waves peak:
  // 0.5 drops to 0.016.
  const float crest = std::pow(0.5f + 0.25f * (w1 + w2), 6.0f);
  const float n = Fbm(u, v, 8, 3);
  return glm::mix(vec3(0.78f, 0.86f, 0.95f), vec3(1.0f), std::clamp(crest + 0.25f * n, 0.0f, 1.0f));
}

vec3 Grass(float u, float v) {
  const float n = Fbm(u, v, 8, 11);
  // Reading v at a quarter of the rate stretches the noise four times along v into blades, and the
  // share of u slants them.
  const float blades = Noise(u, v * 0.25f + u * 0.1f, 64, 12);
  const float t = 0.55f * n + 0.45f * blades;
  return glm::mix(vec3(0.62f, 0.82f, 0.50f), vec3(0.95f, 1.0f, 0.80f), t);
}

vec3 Lava(float u, float v) {
  float second = 0.0f;
  const float first = Cells(u, v, 6, 21, &second);
  // 1 on a cell border and 0 once the two distances differ by 1/6. A difference of 0.1 gives 0.4,
  // squared below to 0.16, so the glow thins out quickly.
  const float crack = std::clamp(1.0f - (second - first) * 6.0f, 0.0f, 1.0f);
  const float n = Fbm(u, v, 8, 22);
  const vec3 crust = glm::mix(vec3(0.45f, 0.36f, 0.34f), vec3(0.62f, 0.50f, 0.46f), n);
  return glm::mix(crust, vec3(1.0f, 0.78f, 0.35f), crack * crack);
}

vec3 Rock(float u, float v) {
  float second = 0.0f;
  const float first = Cells(u, v, 5, 31, &second);
  // The reverse of a crack: 0 on the border, where brightness drops to 0.70, and 1 from a
  // difference of 0.2 on.
  const float seam = std::clamp((second - first) * 5.0f, 0.0f, 1.0f);
  const float n = Fbm(u, v, 8, 32);
  return vec3(0.62f + 0.30f * n) * (0.70f + 0.30f * seam);
}

vec3 Mud(float u, float v) {
  const float n = Fbm(u, v, 6, 41);
  // Noise below 0.55 stays dry, above 0.675 it is full puddle, and between them it blends: 0.6
  // gives 0.4.
  const float puddle = std::clamp((Fbm(u, v, 4, 42) - 0.55f) * 8.0f, 0.0f, 1.0f);
  const vec3 earth = glm::mix(vec3(0.70f, 0.58f, 0.46f), vec3(0.92f, 0.80f, 0.66f), n);
  return glm::mix(earth, vec3(0.55f, 0.45f, 0.38f), puddle);
}

vec3 Wood(float u, float v) {
  // Five planks side by side across u. Fill keeps u below 1, so the index stays in 0 to 4; it also
  // picks the plank's own grain and tone, so neighbours differ.
  const int plank = static_cast<int>(u * 5.0f);
  const float across = u * 5.0f - static_cast<float>(plank);
  const float grain = 0.5f + 0.5f * std::sin(kTau * (v * 3.0f + 8.0f * Fbm(u, v, 4, 51 + plank)));
  const float gap = across < 0.05f ? 0.65f : 1.0f;
  const float tone = 0.82f + 0.12f * Hash(plank, 0, 52);
  return vec3(1.0f, 0.88f, 0.72f) * (tone - 0.12f * grain) * gap;
}

vec3 Island(float u, float v) {
  const float n = Fbm(u, v, 6, 71);
  const float speck = Noise(u, v, 64, 72);
  return vec3(0.80f + 0.15f * n + 0.05f * speck);
}

vec3 Ice(float u, float v) {
  float second = 0.0f;
  const float first = Cells(u, v, 4, 81, &second);
  // Same crack as in Lava but narrower, gone at a difference of 0.1.
  const float crack = std::clamp(1.0f - (second - first) * 10.0f, 0.0f, 1.0f);
  const float n = Fbm(u, v, 8, 82);
  return glm::mix(vec3(0.85f + 0.1f * n, 0.93f + 0.05f * n, 1.0f), vec3(1.0f), crack);
}

// Rolling hills against the sky: above the ridge the surface is cut away.
engine::vec4 Hills(float u, float v) {
  // The ridge depends on u alone, as the noise is read at a fixed v. It stays between 0.37 and
  // 0.83, so the skyline does not touch the top or bottom of the texture.
  const float ridge = 0.58f + 0.14f * std::sin(kTau * (3.0f * u + 0.2f)) +
                      0.07f * std::sin(kTau * (7.0f * u + 0.6f)) + 0.04f * Fbm(u, 0.5f, 16, 101);
  if (v > ridge)
    return engine::vec4(0.0f);
  const float n = Fbm(u, v, 8, 102);
  const float band = 0.5f + 0.5f * std::sin(kTau * (5.0f * u + 2.0f * v));
  // Darkens the last twelfth below the ridge, down to 0.80 of the brightness at the skyline.
  const float edge = std::clamp((ridge - v) * 12.0f, 0.0f, 1.0f);
  return engine::vec4(vec3(0.72f + 0.20f * n + 0.08f * band) * (0.80f + 0.20f * edge), 1.0f);
}

// Gives painters returning vec3 and vec4 one signature, so PainterOf can hand out a single type of
// function pointer.
template <auto F> Rgba Paint(float u, float v) {
  return Rgba(F(u, v));
}

// Hills leaves the switch and shares the final return, which also catches a value outside the
// enumeration.
Rgba (*PainterOf(Surface s))(float, float) {
  switch (s) {
  case Surface::Water:
    return Paint<Water>;
  case Surface::Grass:
    return Paint<Grass>;
  case Surface::Lava:
    return Paint<Lava>;
  case Surface::Rock:
    return Paint<Rock>;
  case Surface::Mud:
    return Paint<Mud>;
  case Surface::Wood:
    return Paint<Wood>;
  case Surface::Island:
    return Paint<Island>;
  case Surface::Ice:
    return Paint<Ice>;
  case Surface::Hills:
    break;
  }
  return Paint<Hills>;
}

// Pip centres of a face showing n, in the face's -1..1 square.
int PipsOf(int n, vec2* out) {
  const float a = 0.48f;
  switch (n) {
  case 1:
    out[0] = {0, 0};
    return 1;
  case 2:
    out[0] = {-a, a};
    out[1] = {a, -a};
    return 2;
  case 3:
    out[0] = {-a, a};
    out[1] = {0, 0};
    out[2] = {a, -a};
    return 3;
  case 4:
    out[0] = {-a, -a};
    out[1] = {a, -a};
    out[2] = {-a, a};
    out[3] = {a, a};
    return 4;
  case 5:
    out[0] = {-a, -a};
    out[1] = {a, -a};
    out[2] = {-a, a};
    out[3] = {a, a};
    out[4] = {0, 0};
    return 5;
  // Anything outside 1 to 5 is drawn as six, so out needs room for six centres.
  default:
    out[0] = {-a, -a};
    out[1] = {a, -a};
    out[2] = {-a, 0};
    out[3] = {a, 0};
    out[4] = {-a, a};
    out[5] = {a, a};
    return 6;
  }
}

void PaintDieFaces(engine::PixelImage& out) {
  constexpr int kCell = 128;
  Fill(out, kCell * 3, kCell * 2, [](float u, float v) {
    const int col = std::min(2, static_cast<int>(u * 3.0f));
    const int row = std::min(1, static_cast<int>(v * 2.0f));
    // Cells hold 1, 2, 3 in the first row and 4, 5, 6 in the second. DieMesh inverts this, so the
    // two must change together.
    const int n = row * 3 + col + 1;
    const vec2 p(u * 3.0f - static_cast<float>(col), v * 2.0f - static_cast<float>(row));
    const vec2 q = p * 2.0f - 1.0f;
    // Ivory with darker edges, as if the cube's edges were rounded.
    const float edge = std::max(std::abs(q.x), std::abs(q.y));
    const float bevel = std::clamp((edge - 0.82f) / 0.18f, 0.0f, 1.0f);
    vec3 c = glm::mix(vec3(1.0f, 0.99f, 0.96f), vec3(0.80f, 0.78f, 0.74f), bevel * bevel);
    vec2 pips[6];
    const int count = PipsOf(n, pips);
    const float px = 2.0f / static_cast<float>(kCell);
    for (int i = 0; i < count; ++i) {
      const float d = glm::length(q - pips[i]) - (n == 1 ? 0.26f : 0.17f);
      // Blends over one texel, 2/128 of the face: full cover half a texel inside the pip's edge,
      // none half a texel outside.
      const float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
      const vec3 pip = n == 1 ? vec3(0.80f, 0.12f, 0.12f) : vec3(0.10f, 0.10f, 0.12f);
      c = glm::mix(c, pip, cover);
    }
    return c;
  });
}

constexpr int kSurfaceSize = 256;
// Must follow the order of Surface, because MakeSurfaces uses one index for both the name and the
// painter.
constexpr std::array<std::string_view, kSurfaceCount> kSurfaceNames{
    "water", "grass", "lava", "rock", "mud", "wood", "island", "ice", "hills"};

std::array<engine::TexturePtr, kSurfaceCount> MakeSurfaces() {
  std::array<engine::TexturePtr, kSurfaceCount> out;
  for (size_t i = 0; i < kSurfaceCount; ++i) {
    const auto paint = PainterOf(static_cast<Surface>(i));
    out[i] = engine::MakeTexture(
        std::string(kSurfaceNames[i]), engine::TextureWrap::Repeat,
        [paint](engine::PixelImage& p) { Fill(p, kSurfaceSize, kSurfaceSize, paint); });
  }
  return out;
}

} // namespace

// Picks the axis with the largest component, then its sign: +x 0, -x 1, +y 2, -y 3, +z 4, -z 5.
// Ties go to x before y before z. For example (0.1, -0.9, 0.2) gives 3.
int FaceIndex(vec3 n) {
  const vec3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z)
    return n.x >= 0.0f ? 0 : 1;
  if (a.y >= a.z)
    return n.y >= 0.0f ? 2 : 3;
  return n.z >= 0.0f ? 4 : 5;
}

// Surfaces and the die's faces live as long as the program: painted at most once, when first
// drawn.
engine::TexturePtr SurfaceTexture(Surface s) {
  static const std::array<engine::TexturePtr, kSurfaceCount> surfaces = MakeSurfaces();
  return surfaces[static_cast<size_t>(s)];
}

engine::TexturePtr GroundTexture(TextureType ground) {
  switch (ground) {
  case TextureType::LAVA:
    return SurfaceTexture(Surface::Lava);
  case TextureType::ROCK:
    return SurfaceTexture(Surface::Rock);
  case TextureType::WATER:
    return SurfaceTexture(Surface::Water);
  case TextureType::MUD:
    return SurfaceTexture(Surface::Mud);
  case TextureType::GRASS:
    return SurfaceTexture(Surface::Grass);
  case TextureType::NONE:
    // No ground means no texture: callers get null and must allow for it.
    break;
  }
  return nullptr;
}

engine::TexturePtr DieFacesTexture() {
  static const engine::TexturePtr faces =
      engine::MakeTexture("die faces", engine::TextureWrap::Clamp, PaintDieFaces);
  return faces;
}

// Copies the box before changing it, so the mesh it came from stays as it was. counts follows
// FaceIndex's order and must hold 1 to 6, since 0 would give column -1.
std::shared_ptr<const engine::Mesh> DieMesh(float size, const DieFaceCounts& counts) {
  auto mesh = std::make_shared<engine::Mesh>(*engine::meshes::Box(vec3(size)));
  // Each face samples the cell of its pip count.
  for (engine::Vertex& v : mesh->vertices) {
    const int count = counts[static_cast<size_t>(FaceIndex(v.normal))];
    const int col = (count - 1) % 3;
    const int row = (count - 1) / 3;
    const vec2 uv = glm::clamp(v.uv, vec2(0.0f), vec2(1.0f));
    // Squeezes the face's 0 to 1 into its cell of the 3 by 2 sheet. For five pips, column 1 and
    // row 1, the middle (0.5, 0.5) becomes (0.5, 0.75).
    v.uv = vec2((static_cast<float>(col) + uv.x) / 3.0f, (static_cast<float>(row) + uv.y) / 2.0f);
  }
  return mesh;
}

} // namespace game::scene_art
