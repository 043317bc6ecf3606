#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// What a surface looks like: a colour times an optional texture the game made; offsets are
// kept per texture property such as "_MainTex".
struct Material {
  std::string name;
  vec4 color{1.0f};
  TexturePtr texture;
  vec2 textureScale{1.0f};
  float emission = 0.0f;
  bool transparent = false;
  // A soft rim: over this share of the way out from its mesh's centre to the ellipse inside its
  // bounds (in x and z, as a plane lies), the surface fades out; 0 keeps it whole. The surface
  // must be see-through (transparent, or a colour's alpha under 1) for the fade to show.
  float edgeFade = 0.0f;

  vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, vec2 offset);

private:
  std::vector<std::pair<std::string, vec2>> offsets_;
};

using MaterialPtr = std::shared_ptr<Material>;
inline MaterialPtr MakeMaterial(std::string name, vec4 color, TexturePtr texture = {}) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->texture = std::move(texture);
  return m;
}

} // namespace engine
