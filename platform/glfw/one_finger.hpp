#pragma once
// Touches as the game reads them: one finger at a time, as the mouse is one pointer. The first
// finger down is the game's pointer until it lifts (or the browser cancels its touch); every
// finger put down meanwhile is ignored for the whole of its touch, also after the first lifts,
// so a resting thumb never turns into a tap or a drag of its own.
#include <optional>

namespace platform::glfw {

enum class TouchPhase { Start, Move, End, Cancel };

class OneFinger {
public:
  // Whether the event of touch `id` is the game's pointer; a start with no finger down makes
  // `id` the pointer, its end or cancel lets it go.
  bool Accept(TouchPhase phase, long id);
  bool down() const { return finger_.has_value(); }

private:
  std::optional<long> finger_;
};

} // namespace platform::glfw
