#include "game/ui/count_up.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ui/motion_settings.hpp"

namespace game {

namespace {
// The first whole number of a text, where it begins and where it ends; -1 with none.
long long FirstNumber(const std::string& text, size_t& begin, size_t& end) {
  begin = 0;
  while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin])))
    ++begin;
  long long value = 0;
  end = begin;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) &&
         end - begin < 15) {
    value = value * 10 + (text[end] - '0');
    ++end;
  }
  return end == begin ? -1 : value;
}
} // namespace

void CountUp::OnEnable() {
  restart_ = true; // read the source again on the next frame
}

void CountUp::Start(const std::string& text) {
  seen_ = text;
  size_t begin = 0;
  size_t end = 0;
  const long long value = FirstNumber(text, begin, end);
  if (value <= 0 || IsMotionReduced(engine().prefs())) {
    target_ = 0;
    if (shown != nullptr)
      shown->SetText(text); // nothing to count: the text as it is
    return;
  }
  target_ = value;
  prefix_ = text.substr(0, begin);
  suffix_ = text.substr(end);
  elapsed_ = 0.0f;
  Show(0);
}

void CountUp::Show(long long value) {
  if (shown != nullptr)
    shown->SetText(prefix_ + std::to_string(value) + suffix_);
}

void CountUp::LateUpdate() {
  if (source == nullptr)
    return;
  if (restart_ || source->text() != seen_) {
    restart_ = false;
    Start(source->text());
  }
  if (!counting())
    return;
  elapsed_ += engine().time.unscaledDeltaTime;
  if (!counting()) {
    if (shown != nullptr)
      shown->SetText(seen_); // ends on the source's own text
    return;
  }
  const float t = std::max(0.0f, elapsed_ - kDelaySeconds) / kSeconds;
  const float eased = engine::Evaluate(engine::Ease::OutCubic, t);
  Show(std::llround(static_cast<double>(target_) * eased));
}

} // namespace game
