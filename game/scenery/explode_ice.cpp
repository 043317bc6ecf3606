/*
 * Each enabling starts a 15-second wait that ends by hiding the freezing image, then hands the
 * object to the mesh exploder or, without one, switches it off.
 */
#include "game/scenery/explode_ice.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "game/board/live_scene.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

void ExplodeIce::OnEnable() {
  StartCoroutine(ExplodeWithDelay());
}

engine::Sequence ExplodeIce::ExplodeWithDelay() {
  co_await engine::WaitSeconds(15.0);
  // With no live Animations the image is left alone, but the ice still goes.
  if (Animations* animations = LiveAnimations())
    SetActive(animations->freezingEffect, false);
  if (engine::MeshExploder* exploder = engine().meshExploder.get()) {
    exploder->Explode(gameObject());
  } else {
    gameObject().SetActive(false); // no effect in this scene: the ice just goes
  }
}

} // namespace game
