#pragma once
// The browser page's words for a screen reader (the build for the web only): what the
// interface shows (engine/ui/screen_description.hpp) is mirrored into page elements a few
// times a second and whenever it changes: the top pop-up's texts in a polite live region, its
// buttons as page buttons that press the game's, the display's readouts as text, and a button
// that taps the thing a key taps (the object of the Space shortcut, named by its SpokenName)
// while it can be tapped. The page (web/index.html, Module.mirrorScreen) draws the elements;
// their presses come back through Module.mirrorPresses and are pressed as taps on the game's
// buttons, only if the button is still there under the same caption.
#include <string>

#include "engine/ui/screen_description.hpp"

namespace engine {
class Engine;
}

namespace platform::glfw {

class PageMirror {
public:
  // Before a frame's step: the page's presses since the last frame.
  void TakePresses(engine::Engine& engine);
  // After the step: the page follows what the frame shows.
  void Update(engine::Engine& engine);

  static constexpr int kFramesBetweenLooks = 6;

private:
  void Describe(engine::Engine& engine);
  void Write();

  engine::ScreenDescription screen_;
  std::string tapCaption_; // the Space shortcut's button, when it can be tapped
  std::string json_;
  std::string sent_;
  int frames_ = 0;
};

} // namespace platform::glfw
