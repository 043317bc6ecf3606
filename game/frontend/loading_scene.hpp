#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

// A bar that fills at a fixed rate and then loads the next scene in the background, once.
class LoadingScene : public engine::Component {
public:
  engine::Image* loadingBarImage = nullptr;
  float speed = 0.5f; // fill amount per second
  std::string sceneName;
  engine::Text* loadingText = nullptr;
  bool isLoad = false;

  void Update() override;

private:
  int shownPercent_ = -1; // the label is rewritten only when the number changes
};

} // namespace game
