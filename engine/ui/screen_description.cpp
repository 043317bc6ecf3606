/*
 * Puts the interface into words by walking the object tree from the top down. DescribeScreen first
 * walks the top modal screen, or the root canvases when none shows, for texts and buttons, then
 * walks the root canvases again for readouts. A button is listed only if a hit test at its centre
 * lands on it. Entries are overwritten in place through Next, so the counts in ScreenDescription,
 * not the vector sizes, tell which entries are current.
 */
#include "engine/ui/screen_description.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/modal.hpp"
#include "engine/ui/spoken_name.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Looks at this object alone, not its ancestors. Both walks stop at the first object that fails,
// which leaves out everything beneath it.
bool Shown(const SceneObject& o) {
  if (!o.activeSelf())
    return false;
  const auto* canvas = o.GetComponent<Canvas>();
  return canvas == nullptr || canvas->enabled();
}

// The next entry of `list` past `count`, reusing its storage.
template <class T> T& Next(std::vector<T>& list, size_t& count) {
  // A reused entry still holds its old words, so callers clear or assign it. The reference lasts
  // until the list next grows.
  if (count == list.size())
    list.emplace_back();
  return list[count++];
}

bool IsTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/')
    tag.remove_prefix(1);
  // The name must end the tag or be followed by '=' or a blank: "s color=#FF0000" matches "s",
  // while "bonus" does not match "b" and stays as text.
  const auto starts = [&tag](std::string_view name) {
    return tag.substr(0, name.size()) == name &&
           (tag.size() == name.size() || tag[name.size()] == '=' || tag[name.size()] == ' ');
  };
  return starts("b") || starts("s") || starts("color");
}

void AddText(const Text& text, std::vector<std::string>& list, size_t& count,
             std::string_view prefix = {}) {
  std::string& line = Next(list, count);
  line.clear();
  line.append(prefix);
  AppendPlainText(text.text(), line);
  if (line.size() == prefix.size())
    --count; // nothing but tags or blanks
}

// Texts and buttons of `o` and what it holds, in drawing order; a button's own texts are its
// caption.
void DescribeUnder(const Engine& engine, const SceneObject& o, ScreenDescription& out) {
  if (!Shown(o))
    return;
  if (const auto* button = o.GetComponent<Button>();
      button && button->interactable && button->isActiveAndEnabled()) {
    // A covered button is left out together with its texts, since the walk returns either way. A
    // button that is not interactable never gets here, and its texts are read as ordinary ones.
    if (IsPressable(engine, *button)) {
      DescribedButton& b = Next(out.buttons, out.buttonCount);
      b.button = button;
      b.caption.clear();
      if (const Text* t = o.GetComponentInChildren<Text>())
        AppendPlainText(t->text(), b.caption);
      if (b.caption.empty())
        if (const auto* name = o.GetComponent<SpokenName>())
          b.caption = name->name;
      if (b.caption.empty())
        --out.buttonCount; // nothing to call it
    }
    return;
  }
  if (const auto* text = o.GetComponent<Text>(); text && text->isActiveAndEnabled()) {
    const auto* name = o.GetComponent<SpokenName>();
    // CollectReadouts lists the marked texts, so adding them here would say them twice.
    if (name == nullptr || !name->readout)
      AddText(*text, out.texts, out.textCount);
  }
  for (const auto& child : o.children())
    DescribeUnder(engine, *child, out);
}

void CollectReadouts(const SceneObject& o, ScreenDescription& out, std::string& prefix) {
  if (!Shown(o))
    return;
  if (const auto* name = o.GetComponent<SpokenName>(); name && name->readout) {
    if (const auto* text = o.GetComponent<Text>(); text && text->isActiveAndEnabled()) {
      prefix.assign(name->name);
      prefix.append(": ");
      AddText(*text, out.readouts, out.readoutCount, prefix);
    }
  }
  for (const auto& child : o.children())
    CollectReadouts(*child, out, prefix);
}

} // namespace

// Appends without clearing `out`. "<b>Play</b>", a line break and "now" give "Play now"; a '<'
// that opens no known tag is kept as text.
void AppendPlainText(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t end = text.find('>', i);
      if (end != std::string_view::npos && IsTag(text.substr(i + 1, end - i - 1))) {
        i = end;
        continue;
      }
    }
    // Line breaks and runs of blanks read as one blank.
    const char c = text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
    if (c == ' ' && (out.empty() || out.back() == ' '))
      continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
}

bool IsPressable(const Engine& engine, const Button& button) {
  const auto* rt = button.gameObject().GetComponent<RectTransform>();
  if (rt == nullptr)
    return false;
  const Graphic* top = engine.ui.HitTest(rt->ScreenCenter());
  // The hit may be a picture or label inside the button, so its ancestors are searched too. With
  // nothing hit the loop does not run and the answer is false.
  for (const SceneObject* g = top ? &top->gameObject() : nullptr; g; g = g->parent()) {
    if (g == &button.gameObject())
      return true;
  }
  return false;
}

void DescribeScreen(const Engine& engine, ScreenDescription& out) {
  out.textCount = out.buttonCount = out.readoutCount = 0;
  out.popupOpen = false;
  const auto& canvases = engine.ui.canvases();
  // The top-most pop-up: the top of the modal stack.
  if (const Modal* top = engine.ui.modals.Top()) {
    out.popupOpen = true;
    VisitScreen(*top, [&](const SceneObject& o) {
      DescribeUnder(engine, o, out);
      // Returning true would end the visit after the first object.
      return false;
    });
  } else {
    for (const Canvas* canvas : canvases) {
      // Nested canvases are reached through their root's children; starting from them as well
      // would list their contents twice.
      if (UiSystem::IsRootCanvas(*canvas) && canvas->isActiveAndEnabled())
        DescribeUnder(engine, canvas->gameObject(), out);
    }
  }
  thread_local std::string prefix;
  for (const Canvas* canvas : canvases) {
    if (UiSystem::IsRootCanvas(*canvas) && canvas->isActiveAndEnabled())
      CollectReadouts(canvas->gameObject(), out, prefix);
  }
}

} // namespace engine
