#pragma once
// `--safe-area LEFT,TOP,RIGHT,BOTTOM`: insets in screen pixels that a run simulates, as a
// phone's notch, camera cut-out, rounded corners and gesture bar would take them; the
// interface and the board's framing keep clear of them. Shared by the game's command line and
// the screenshot command.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/ui/safe_area.hpp"

namespace app {

struct SafeAreaError {
  std::string message; // names the option, the part that is wrong and what was expected
};

std::variant<engine::ScreenInsets, SafeAreaError> ParseSafeArea(std::string_view text);

// The insets leave room for the game on a `width` x `height` screen (half of each side at
// least), or an error that says what they leave.
std::optional<SafeAreaError> CheckSafeAreaFits(const engine::ScreenInsets& insets, int width,
                                               int height);

} // namespace app
