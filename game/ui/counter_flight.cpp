#include "game/ui/counter_flight.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

namespace {

// The number a label shows, or `otherwise` when it shows none.
int NumberOn(const engine::Text& label, int otherwise) {
  const std::string& text = label.text();
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
    return otherwise;
  const long long value = std::stoll(text);
  return value > std::numeric_limits<int>::max() ? otherwise : static_cast<int>(value);
}

const engine::vec3 kLandingPop{0.35f, 0.35f, 0.0f};
// A float holds every whole number up to 2^24: larger totals are shown at once, never rolled.
constexpr int kLargestRolled = 1 << 24;
constexpr float kLaunchScale = 0.6f;

} // namespace

int CounterFlight::shownValue() const {
  // At rest the counter shows its total exactly; only a roll shows a value on the way.
  if (!flying_ && !engine().tweens.IsActive(roll_))
    return total_;
  return static_cast<int>(
      std::lround(std::clamp(shown_, 0.0f, static_cast<float>(kLargestRolled))));
}

void CounterFlight::Show(int value) {
  engine().tweens.Kill(roll_);
  shown_ = static_cast<float>(value);
  total_ = value;
}

void CounterFlight::FlyNextFrom(const engine::SceneObject& source) {
  armedSource_ = const_cast<engine::SceneObject*>(&source);
  armedFrame_ = engine().time.frameCount;
}

void CounterFlight::Receive(int total) {
  // Another writer (the level set-up) may have put a number on the label meanwhile: a counter
  // at rest starts from what it shows.
  if (label != nullptr && !flying_ && !engine().tweens.IsActive(roll_)) {
    total_ = NumberOn(*label, total_);
    written_ = total_;
  }
  const int from = shownValue();
  shown_ = static_cast<float>(std::min(from, kLargestRolled));
  total_ = total;
  const bool armed = armedSource_ && armedFrame_ == engine().time.frameCount;
  const engine::vec3 start = armed ? armedSource_->WorldPosition() : engine::vec3(0.0f);
  armedSource_ = nullptr;
  if (std::max(from, total) > kLargestRolled) {
    engine().tweens.Kill(roll_); // too large to count up: the label shows the total next
    return;
  }
  if (total > from && armed && !flying_ && !icons.empty() && target != nullptr) {
    StartCoroutine(Flight(from, total, start));
    return;
  }
  // A second earning while icons fly joins the roll-up they started.
  if (!flying_)
    RollTo(total, total >= from ? rollSeconds : rollDownSeconds);
}

float CounterFlight::SecondsToLand(int from, int total) const {
  const int count = std::clamp(total - from, 1, std::max(1, static_cast<int>(icons.size())));
  const float stagger = staggerSeconds * static_cast<float>(count - 1);
  return flightSeconds + std::max(rollSeconds, stagger);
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
    total_ = NumberOn(*label, 0);
    shown_ = static_cast<float>(std::min(total_, kLargestRolled));
    written_ = total_;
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
