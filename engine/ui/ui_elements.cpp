/*
 * Gives the interface elements their behaviour: screen rectangles, the look of a pressed button,
 * slider values and rich text. Rectangles are worked out from the object's world transform on each
 * call, so they follow whatever moves or scales it. Attach and detach hooks keep the UI system
 * informed of the elements. Rich text is cut into runs by ParseRichText, which keeps a Style of
 * open tags and closes a run at each tag it knows.
 */
#include "engine/ui/ui_elements.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

vec2 RectTransform::ScreenCenter() const {
  return vec2(gameObject().WorldPosition());
}

vec2 RectTransform::ScreenSize() const {
  const vec3 s = gameObject().LossyScale();
  // A mirrored object has a negative scale; without the absolute value its half size would be
  // negative and Contains would reject every point.
  return vec2(std::abs(size.x * s.x), std::abs(size.y * s.y));
}

// Edges count as inside, and rotation is ignored.
bool RectTransform::Contains(vec2 p) const {
  const vec2 c = ScreenCenter();
  const vec2 half = ScreenSize() * 0.5f;
  return p.x >= c.x - half.x && p.x <= c.x + half.x && p.y >= c.y - half.y && p.y <= c.y + half.y;
}

void RectTransform::OnAttach() {
  engine().ui.MarkLayoutDirty();
}

void Canvas::OnAttach() {
  engine().ui.Add(*this);
}
void Canvas::OnDetach() {
  engine().ui.Remove(*this);
}

void Button::OnDetach() {
  engine().ui.Forget(*this);
}

void Button::ShowPress() {
  // The rest scale is taken only on the first press. Taken again while shrunk, it would make the
  // small size permanent and shrink the button further, to 0.94 * 0.94 = 0.8836.
  if (!looksPressed_) {
    restScale_ = gameObject().localScale;
    gameObject().localScale = restScale_ * kPressedScale;
    looksPressed_ = true;
  }
  lookUntil_ = engine().time.unscaledTime + kPressLookSeconds;
}

// The scale is put back only if it still equals the product ShowPress wrote. Calling this when no
// look is showing does nothing.
void Button::EndPressLook() {
  if (!looksPressed_)
    return;
  looksPressed_ = false;
  // Whatever set the button's scale meanwhile keeps it.
  if (gameObject().localScale == restScale_ * kPressedScale)
    gameObject().localScale = restScale_;
}

// A tap at 5.0 s released at 5.02 s keeps its look until the first update at or after 5.1 s; a
// held button keeps it until release.
void Button::Update() {
  if (looksPressed_ && !pressed_ && engine().time.unscaledTime >= lookUntil_)
    EndPressLook();
}

void Button::OnDisable() {
  EndPressLook();
}

void Slider::OnDetach() {
  engine().ui.Forget(*this);
}

void Image::SetFillAmount(float v) {
  fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

void Text::SetText(std::string_view value) {
  if (text_ == value)
    return;
  text_.assign(value.data(), value.size());
  ++version_;
}

// ---- rich text ----

namespace {
// Takes exactly '#' and six hex digits, and leaves `out` alone on failure. Each digit shifts in
// four bits, so red ends up on top: "#FF8000" gives 1.0, 128/255 and 0.
bool ParseColor(std::string_view hex, vec4& out) {
  if (hex.size() != 7 || hex[0] != '#')
    return false;
  unsigned v = 0;
  for (char ch : hex.substr(1)) {
    v <<= 4;
    if (ch >= '0' && ch <= '9')
      v |= static_cast<unsigned>(ch - '0');
    else if (ch >= 'a' && ch <= 'f')
      v |= static_cast<unsigned>(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F')
      v |= static_cast<unsigned>(ch - 'A' + 10);
    else
      return false;
  }
  const auto channel = [v](unsigned shift) {
    return static_cast<float>((v >> shift) & 0xFF) / 255.0f;
  };
  out = vec4(channel(16), channel(8), channel(0), 1.0f);
  return true;
}

// Counts rather than flags, so nested tags work: in "<b><b>x</b>y</b>" the y is still bold. The
// last colour is the one in force, and a negative red marks an entry that sets none.
struct Style {
  int bold = 0;
  int strike = 0;
  std::vector<vec4> colors;
};

// Applies one tag; false when the text between < and > is not a tag we know (then it is text).
bool ApplyTag(std::string_view tag, Style& st) {
  const bool closing = !tag.empty() && tag[0] == '/';
  if (closing)
    tag.remove_prefix(1);
  // A closer without its opener is dropped and changes nothing.
  if (tag == "b") {
    st.bold = closing ? std::max(0, st.bold - 1) : st.bold + 1;
    return true;
  }
  if (tag == "s" || (!closing && tag.substr(0, 8) == "s color=")) {
    if (closing) {
      // Every <s> pushed a colour entry (its own or a placeholder): pop it with </s>.
      if (st.strike == 0)
        return true;
      st.strike -= 1;
      if (!st.colors.empty())
        st.colors.pop_back();
      return true;
    }
    // The count rises before the colour is parsed, so a bad colour returns false with `st` already
    // changed. ParseRichText passes a copy and discards it in that case.
    st.strike += 1;
    if (tag.size() > 1) {
      vec4 c;
      if (!ParseColor(tag.substr(8), c))
        return false;
      st.colors.push_back(c);
    } else {
      // A plain <s> repeats the colour in force, so the look of the text does not change, yet </s>
      // has an entry to pop.
      st.colors.push_back(st.colors.empty() ? vec4(-1.0f) : st.colors.back());
    }
    return true;
  }
  if (closing && tag == "color") {
    if (!st.colors.empty())
      st.colors.pop_back();
    return true;
  }
  if (!closing && tag.substr(0, 6) == "color=") {
    vec4 c;
    if (!ParseColor(tag.substr(6), c))
      return false;
    st.colors.push_back(c);
    return true;
  }
  return false;
}
} // namespace

// "Was <s>10</s> 5" gives three runs: "Was ", "10" struck through, and " 5". Empty text gives
// none.
std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  Style st;
  std::string current;
  auto flush = [&] {
    // Tags that follow each other directly, as in "<b><s>", produce no empty run.
    if (current.empty())
      return;
    TextRun r;
    r.text = std::move(current);
    r.bold = st.bold > 0;
    r.strike = st.strike > 0;
    for (auto it = st.colors.rbegin(); it != st.colors.rend(); ++it) {
      if (it->r >= 0.0f) {
        r.hasColor = true;
        r.color = *it;
        break;
      }
    }
    runs.push_back(std::move(r));
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        // The text so far keeps the style it had; a tag we do not know stays in the run.
        Style after = st;
        if (ApplyTag(text.substr(i + 1, close - i - 1), after)) {
          flush();
          st = std::move(after);
          i = close + 1;
          continue;
        }
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

// Line breaks and runs of blanks stay as they are, unlike in AppendPlainText.
std::string StripRichText(std::string_view text) {
  std::string out;
  for (auto& r : ParseRichText(text))
    out += r.text;
  return out;
}

// ---- slider ----

float Slider::Clamp(float v) const {
  // std::clamp needs its lower bound first, so the limits are sorted to allow a slider whose
  // minValue is the larger.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_)
    return;
  // Stored before the listeners run, so one that reads value() sees the new value, and one that
  // sets the same value again stops at the check above.
  value_ = v;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
}

// With limits -10 and 10, a value of 5 gives 15 / 20 = 0.75. Equal limits would divide by zero, so
// they give 0.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

// With limits 0 and 10, a left edge at 100 and a width of 200, x = 150 gives 2.5, or 3 with
// wholeNumbers. Past either end the fraction stops at 0 or 1; without a rectangle or width the
// value stays.
void Slider::SetFromScreenX(float x) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt)
    return;
  const float w = rt->ScreenSize().x;
  if (w <= 0.0f)
    return;
  const float left = rt->ScreenCenter().x - w * 0.5f;
  SetValue(minValue + (maxValue - minValue) * std::clamp((x - left) / w, 0.0f, 1.0f));
}

} // namespace engine
