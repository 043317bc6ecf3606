#include "game/ui/counter_flight.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

namespace {

// The number a label shows, or `otherwise` when it shows none.
int NumberOn(const engine::Text& label, int otherwise) {
  const std::string& text = label.text();
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
    return otherwise;
  return std::stoi(text);
}

const engine::vec3 kLandingPop{0.35f, 0.35f, 0.0f};
constexpr float kLaunchScale = 0.6f;

} // namespace

int CounterFlight::shownValue() const {
  return static_cast<int>(std::lround(shown_));
}

void CounterFlight::Show(int value) {
  engine().tweens.Kill(roll_);
  shown_ = static_cast<float>(value);
}

void CounterFlight::FlyNextFrom(const engine::SceneObject& source) {
  armedSource_ = const_cast<engine::SceneObject*>(&source);
  armedFrame_ = engine().time.frameCount;
}

void CounterFlight::Receive(int total) {
  // Another writer (the level set-up) may have put a number on the label meanwhile: a counter
  // at rest starts from what it shows.
  if (label != nullptr && !flying_ && !engine().tweens.IsActive(roll_)) {
    shown_ = static_cast<float>(NumberOn(*label, shownValue()));
    written_ = shownValue();
  }
  const int from = shownValue();
  total_ = total;
  const bool armed = armedSource_ && armedFrame_ == engine().time.frameCount;
  const engine::vec3 start = armed ? armedSource_->WorldPosition() : engine::vec3(0.0f);
  armedSource_ = nullptr;
  if (total > from && armed && !flying_ && !icons.empty() && target != nullptr) {
    StartCoroutine(Flight(from, total, start));
    return;
  }
  // A second earning while icons fly joins the roll-up they started.
  if (!flying_)
    RollTo(total, total >= from ? rollSeconds : rollDownSeconds);
}

engine::Sequence CounterFlight::Flight(int from, int total, engine::vec3 start) {
  flying_ = true;
  const int count = std::clamp(total - from, 1, static_cast<int>(icons.size()));
  const engine::vec3 end = target->WorldPosition();
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& icon = *icons[static_cast<size_t>(i)];
    engine().tweens.KillTarget(icon);
    icon.SetWorldPosition(start);
    icon.localScale = engine::vec3(kLaunchScale);
    icon.SetActive(true);
    const float delay = staggerSeconds * static_cast<float>(i);
    engine().tweens.Move(icon, end, flightSeconds).SetDelay(delay).SetEase(engine::Ease::InOutQuad);
    engine().tweens.Scale(icon, engine::vec3(1.0f), flightSeconds).SetDelay(delay);
  }
  // The number starts rolling as the first icon lands and is there as the last one does.
  co_await engine::WaitSeconds(flightSeconds);
  RollTo(total_, std::max(rollSeconds, staggerSeconds * static_cast<float>(count - 1)));
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      co_await engine::WaitSeconds(staggerSeconds);
    icons[static_cast<size_t>(i)]->SetActive(false);
    PopTarget();
  }
  flying_ = false;
  // An earning that came while the icons flew rolls on from where this one ends.
  if (total_ != total)
    RollTo(total_, rollSeconds);
}

void CounterFlight::RollTo(int total, float seconds) {
  engine().tweens.Kill(roll_);
  roll_ = engine()
              .tweens.Value(gameObject(), shown_, static_cast<float>(total), seconds)
              .SetEase(engine::Ease::OutQuad);
}

void CounterFlight::PopTarget() {
  if (target == nullptr)
    return;
  // A pop starts from the resting size, so pops in quick succession never leave it grown.
  engine().tweens.Kill(pop_);
  target->localScale = engine::vec3(1.0f);
  pop_ = engine().tweens.PunchScale(*target, kLandingPop, 0.25f, 1, 1.0f);
}

void CounterFlight::LateUpdate() {
  if (label == nullptr)
    return;
  if (written_ < 0) {
    // What the scene first wrote (the saved total) is where the counter stands.
    shown_ = static_cast<float>(NumberOn(*label, 0));
    written_ = shownValue();
    return;
  }
  const int value = shownValue();
  if (value == written_)
    return;
  written_ = value;
  label->SetText(std::to_string(value));
}

CounterFlight* CounterOf(const engine::Text* label) {
  return label ? label->gameObject().GetComponent<CounterFlight>() : nullptr;
}

void ShowCounterTotal(engine::Text& label, int total) {
  if (CounterFlight* counter = CounterOf(&label))
    counter->Receive(total);
  else
    label.SetText(std::to_string(total));
}

} // namespace game
