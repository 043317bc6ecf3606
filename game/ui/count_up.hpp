#pragma once
// An amount counted up where the player sees it: the win screen's "50 Coins" rolls up from
// "0 Coins" while the screen opens, the ending's "Coins: 1250" from "Coins: 0". The first
// whole number of the text counts; the words around it stay. The value itself stays whole in its
// own label (`source`, not drawn), which the game writes and reads; `shown` draws the count and
// ends on exactly the source's text. With Reduce motion the amount is shown whole at once.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"

namespace game {

class CountUp : public engine::Component {
public:
  static constexpr float kDelaySeconds = 0.35f; // the screen's panel arrives first
  static constexpr float kSeconds = 0.9f;

  const engine::Text* source = nullptr; // "50 Coins"
  engine::Text* shown = nullptr;

  void OnEnable() override; // a screen that opens again counts again
  void LateUpdate() override;
  bool counting() const { return target_ > 0 && elapsed_ < kDelaySeconds + kSeconds; }

private:
  void Start(const std::string& text);
  void Show(long long value);
  std::string seen_;
  std::string prefix_; // what comes before the number: "Coins: "
  std::string suffix_; // what follows it: " Coins"
  long long target_ = 0;
  float elapsed_ = 0.0f;
  bool restart_ = true;
};

} // namespace game
