/*
 * Mirrors the screen to the web page as JSON and brings presses made on the page back as taps.
 * Update describes the screen every few frames and hands the text to the page's script only when
 * it differs from the last one sent. TakePresses goes the other way: it empties the page's queue
 * and checks each press against a fresh description before tapping. Both directions share screen_
 * and tapCaption_, which Describe refills. Outside a browser build the methods do nothing.
 */
#include "platform/glfw/page_mirror.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/ui/spoken_name.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/glfw/key_shortcuts.hpp"

namespace platform::glfw {

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
  out.push_back('"');
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte would be negative, pass the test for control characters
    // and index kHex out of range.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      out.append("\\u00");
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// The caller's count sets how many entries are written, not the list's own size. The name goes out
// unescaped, so it must be plain text.
template <class List, class Text>
void AppendArray(std::string& out, const char* name, const List& list, size_t count, Text text) {
  out.push_back('"');
  out.append(name);
  out.append("\":[");
  for (size_t i = 0; i < count; ++i) {
    if (i > 0)
      out.push_back(',');
    AppendJsonString(out, text(list[i]));
  }
  out.push_back(']');
}

} // namespace

void PageMirror::Describe(engine::Engine& engine) {
  engine::DescribeScreen(engine, screen_);
  // Cleared first, so the caption stays empty unless the Space object can be tapped now and has a
  // spoken name.
  tapCaption_.clear();
  const engine::KeyShortcut* shortcut = engine::FindKeyShortcut(
      engine, engine::Key::Space, [](const engine::KeyShortcut&) { return true; });
  if (shortcut != nullptr && SpaceTapPoint(engine))
    if (const auto* name = shortcut->gameObject().GetComponent<engine::SpokenName>())
      tapCaption_ = name->name;
}

void PageMirror::Write() {
  json_.clear();
  // With one text "Hi" and nothing else the result is
  // {"popup":false,"texts":["Hi"],"buttons":[],"readouts":[],"tap":""}.
  json_.append("{\"popup\":");
  json_.append(screen_.popupOpen ? "true," : "false,");
  AppendArray(json_, "texts", screen_.texts, screen_.textCount,
              [](const std::string& s) -> const std::string& { return s; });
  json_.push_back(',');
  AppendArray(json_, "buttons", screen_.buttons, screen_.buttonCount,
              [](const engine::DescribedButton& b) -> const std::string& { return b.caption; });
  json_.push_back(',');
  AppendArray(json_, "readouts", screen_.readouts, screen_.readoutCount,
              [](const std::string& s) -> const std::string& { return s; });
  json_.append(",\"tap\":");
  AppendJsonString(json_, tapCaption_);
  json_.push_back('}');
}

void PageMirror::Update(engine::Engine& engine) {
  if (++frames_ < kFramesBetweenLooks)
    return;
  frames_ = 0;
  Describe(engine);
  Write();
  if (json_ == sent_)
    return;
  sent_ = json_;
  EM_ASM(
      {
        if (Module['mirrorScreen'])
          Module['mirrorScreen'](UTF8ToString($0));
      },
      sent_.c_str());
}

void PageMirror::TakePresses(engine::Engine& engine) {
  // Each press: the index of the button in the last mirror (-1 for the tap button) and its
  // caption, the oldest first.
  const int count = EM_ASM_INT({
    var presses = Module['mirrorPresses'];
    return presses ? presses.length : 0;
  });
  if (count == 0)
    return;
  // The screen may have changed since the page was told of it, so presses are judged against what
  // shows now.
  Describe(engine);
  char caption[256];
  for (int i = 0; i < count; ++i) {
    const int index = EM_ASM_INT({ return Module['mirrorPresses'][$0][0] | 0; }, i);
    // Writes at most the buffer's size, terminator included, so a long caption cannot overrun it.
    EM_ASM({ stringToUTF8(String(Module['mirrorPresses'][$0][1]), $1, $2); }, i, caption,
           sizeof caption);
    // Index and caption must both still match; a press on a button that has moved or gone is
    // dropped. The negative case comes first, which makes the cast to size_t below sound.
    if (index < 0) {
      if (tapCaption_ == caption)
        TapDie(engine);
    } else if (static_cast<size_t>(index) < screen_.buttonCount &&
               screen_.buttons[static_cast<size_t>(index)].caption == caption) {
      const auto* rt = screen_.buttons[static_cast<size_t>(index)]
                           .button->gameObject()
                           .GetComponent<engine::RectTransform>();
      if (rt != nullptr)
        TapAt(engine, rt->ScreenCenter());
    }
  }
  // Emptied after the loop, dropped presses included, so none is replayed in a later frame.
  EM_ASM({ Module['mirrorPresses'] = []; });
}

} // namespace platform::glfw

#else

namespace platform::glfw {
void PageMirror::TakePresses(engine::Engine&) {}
void PageMirror::Update(engine::Engine&) {}
void PageMirror::Describe(engine::Engine&) {}
void PageMirror::Write() {}
} // namespace platform::glfw

#endif
