// The low-poly meshes of the board and the scenery, built from flat-shaded triangles: the blob
// shadow's disc, the hint marker's ring and arrow, the boat and the birds.
#include <cmath>
#include <vector>

#include "game/scenes/scene_art.hpp"

namespace game::scene_art {

namespace {

using engine::vec2;
using engine::vec3;

constexpr float kTau = 6.28318530718f;

// Triangles with a normal each: low-poly shapes read by their facets.
class MeshBuilder {
public:
  explicit MeshBuilder(const char* name) : mesh_(std::make_shared<engine::Mesh>()) {
    mesh_->name = name;
  }
  void Triangle(vec3 a, vec3 b, vec3 c) {
    vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length < 1e-8f)
      return;
    n /= length;
    for (const vec3& p : {a, b, c}) {
      mesh_->indices.push_back(static_cast<uint32_t>(mesh_->vertices.size()));
      mesh_->vertices.push_back(engine::Vertex{p, n, vec2(p.x, p.z)});
    }
  }
  void Quad(vec3 a, vec3 b, vec3 c, vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A convex polygon, fanned from its first corner.
  void Fan(const std::vector<vec3>& corners) {
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      Triangle(corners[0], corners[i], corners[i + 1]);
  }
  // An upright box standing on `base` (its floor left open: it stands on something).
  void Post(vec3 base, vec3 size) {
    const vec3 h(size.x * 0.5f, 0.0f, size.z * 0.5f);
    const vec3 up(0.0f, size.y, 0.0f);
    const vec3 c[4] = {base + vec3(-h.x, 0, -h.z), base + vec3(h.x, 0, -h.z),
                       base + vec3(h.x, 0, h.z), base + vec3(-h.x, 0, h.z)};
    for (int i = 0; i < 4; ++i)
      Quad(c[i], c[(i + 1) % 4], c[(i + 1) % 4] + up, c[i] + up);
    Fan({c[0] + up, c[1] + up, c[2] + up, c[3] + up});
  }
  std::shared_ptr<const engine::Mesh> Done() {
    mesh_->ComputeBounds();
    return mesh_;
  }

private:
  std::shared_ptr<engine::Mesh> mesh_;
};

vec3 OnCircle(float radius, int i, int segments, float y = 0.0f) {
  const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
  return vec3(radius * std::cos(a), y, radius * std::sin(a));
}

} // namespace

std::shared_ptr<const engine::Mesh> DiscMesh() {
  MeshBuilder b("disc");
  constexpr int kSegments = 20;
  for (int i = 0; i < kSegments; ++i)
    b.Triangle(vec3(0.0f), OnCircle(1.0f, i + 1, kSegments), OnCircle(1.0f, i, kSegments));
  return b.Done();
}

std::shared_ptr<const engine::Mesh> RingMesh(float innerRadius) {
  MeshBuilder b("ring");
  constexpr int kSegments = 32;
  for (int i = 0; i < kSegments; ++i) {
    b.Quad(OnCircle(innerRadius, i, kSegments), OnCircle(innerRadius, i + 1, kSegments),
           OnCircle(1.0f, i + 1, kSegments), OnCircle(1.0f, i, kSegments));
  }
  return b.Done();
}

// A fat arrow pointing down, its tip at the origin: a flat outline in x/y, 0.16 thick, so it
// reads as an arrow from in front and above.
std::shared_ptr<const engine::Mesh> ArrowMesh() {
  MeshBuilder b("arrow");
  const std::vector<vec2> outline{{0.0f, 0.0f},  {0.62f, 0.62f}, {0.2f, 0.62f},  {0.2f, 1.3f},
                                  {-0.2f, 1.3f}, {-0.2f, 0.62f}, {-0.62f, 0.62f}};
  const float half = 0.08f;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const vec2 a = outline[i];
    const vec2 c = outline[(i + 1) % n];
    b.Quad(vec3(a, half), vec3(c, half), vec3(c, -half), vec3(a, -half));
  }
  // Both faces: the head and the shaft as two convex pieces each.
  for (float z : {half, -half}) {
    b.Fan({vec3(outline[0], z), vec3(outline[1], z), vec3(outline[6], z)});
    b.Fan({vec3(outline[2], z), vec3(outline[3], z), vec3(outline[4], z), vec3(outline[5], z)});
  }
  return b.Done();
}

// A small fishing boat, bow towards +z: a hull that narrows to its keel, a cabin and a mast.
// Its deck lies at y 0.25, its keel at -0.25.
std::shared_ptr<const engine::Mesh> BoatMesh() {
  MeshBuilder b("boat");
  const std::vector<vec2> outline{
      {-0.7f, -1.5f}, {0.7f, -1.5f}, {0.7f, 0.7f}, {0.0f, 1.6f}, {-0.7f, 0.7f}};
  std::vector<vec3> deck, keel;
  for (const vec2& p : outline) {
    deck.push_back(vec3(p.x, 0.25f, p.y));
    keel.push_back(vec3(p.x * 0.45f, -0.25f, p.y * 0.85f));
  }
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    b.Quad(keel[i], keel[j], deck[j], deck[i]);
  }
  b.Fan(deck);
  b.Fan(keel);
  b.Post(vec3(0.0f, 0.25f, -0.75f), vec3(0.9f, 0.5f, 0.8f)); // the cabin
  b.Post(vec3(0.0f, 0.25f, 0.35f), vec3(0.1f, 1.9f, 0.1f));  // the mast
  return b.Done();
}

// The boat's sail: a triangle beside the mast, from its top to the deck.
std::shared_ptr<const engine::Mesh> SailMesh() {
  MeshBuilder b("sail");
  b.Triangle(vec3(0.0f, 2.1f, 0.42f), vec3(0.0f, 0.45f, 0.42f), vec3(0.0f, 0.45f, -0.5f));
  return b.Done();
}

// A gull's body, head towards +z: a stretched diamond.
std::shared_ptr<const engine::Mesh> BirdBodyMesh() {
  MeshBuilder b("bird body");
  const vec3 nose(0.0f, 0.05f, 0.6f);
  const vec3 tail(0.0f, 0.0f, -0.55f);
  const vec3 ring[4] = {
      {0.14f, 0.0f, 0.1f}, {0.0f, 0.13f, 0.1f}, {-0.14f, 0.0f, 0.1f}, {0.0f, -0.11f, 0.1f}};
  for (int i = 0; i < 4; ++i) {
    b.Triangle(nose, ring[i], ring[(i + 1) % 4]);
    b.Triangle(tail, ring[(i + 1) % 4], ring[i]);
  }
  return b.Done();
}

// One wing, its root on the body's axis and its tip out along +x, bent back at the tip.
std::shared_ptr<const engine::Mesh> BirdWingMesh() {
  MeshBuilder b("bird wing");
  const vec3 rootFront(0.0f, 0.0f, 0.22f);
  const vec3 rootBack(0.0f, 0.0f, -0.12f);
  const vec3 elbow(0.55f, 0.06f, 0.12f);
  const vec3 tip(1.05f, -0.02f, -0.22f);
  b.Quad(rootBack, rootFront, elbow, vec3(0.5f, 0.04f, -0.1f));
  b.Triangle(vec3(0.5f, 0.04f, -0.1f), elbow, tip);
  return b.Done();
}

} // namespace game::scene_art
