#pragma once
// What the interface shows, in words, for a player who cannot see it (the browser page
// mirrors it into page elements a screen reader reads and presses):
// - the screen: the top-most open pop-up (the top of the modal stack, engine::Modal, with what
//   it is made of: engine::VisitScreen), or with none open every root canvas; its texts in
//   drawing order and its buttons that a press would reach, each with its caption (the words
//   drawn on it, else its SpokenName);
// - the readouts: texts marked with a SpokenName readout, wherever they show, as
//   "<name>: <text>".
// Rich-text tags are left out. Describing into the same ScreenDescription again reuses its
// storage, so a steady screen costs no allocation.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class Engine;
class SceneObject;

struct DescribedButton {
  const Button* button = nullptr;
  std::string caption;
};

struct ScreenDescription {
  bool popupOpen = false;
  std::vector<std::string> texts;
  std::vector<DescribedButton> buttons;
  std::vector<std::string> readouts;
  // Counts of the entries in use; the vectors keep their storage past them.
  size_t textCount = 0;
  size_t buttonCount = 0;
  size_t readoutCount = 0;
};

void DescribeScreen(const Engine& engine, ScreenDescription& out);

// Whether a press at the button's centre reaches the button.
bool IsPressable(const Engine& engine, const Button& button);

// `text` without its rich-text tags (<b>, <s>, <color=...>), written into `out`.
void AppendPlainText(std::string_view text, std::string& out);

} // namespace engine
