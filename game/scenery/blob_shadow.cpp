/*
 * Places the shadow below its caster and shrinks it with height, in LateUpdate.
 */
#include "game/scenery/blob_shadow.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace game {

void BlobShadow::LateUpdate() {
  if (caster == nullptr)
    return;
  const engine::vec3 above = caster->WorldPosition();
  const float risen = std::clamp((above.y - restingHeight) / fadeHeight, 0.0f, 1.0f);
  gameObject().SetWorldPosition(engine::vec3(above.x, groundHeight, above.z));
  // With fadeHeight 4, a caster risen by 2 gives 0.775 of the radius.
  gameObject().localScale = engine::vec3(radius * (1.0f - 0.45f * risen));
}

} // namespace game
