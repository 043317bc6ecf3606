/*
 * Adds frame time to a fill bar, mirrors it as a percentage label, and requests the next scene
 * when the bar is full.
 */
#include "game/frontend/loading_scene.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"

namespace game {

void LoadingScene::Update() {
  if (!loadingBarImage)
    return;
  loadingBarImage->SetFillAmount(loadingBarImage->fillAmount() + engine().time.deltaTime * speed);
  const float fill = loadingBarImage->fillAmount();
  const int percent = static_cast<int>(std::lround(fill * 100.0f));
  if (loadingText && percent != shownPercent_) {
    shownPercent_ = percent;
    loadingText->SetText(std::to_string(percent) + "%");
  }
  // The flag stays set, so later frames with a full bar request nothing more.
  if (fill >= 1.0f && !isLoad) {
    engine().scenes.LoadSceneAsync(sceneName);
    isLoad = true;
  }
}

} // namespace game
