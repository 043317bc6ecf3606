/*
 * Turns the option's text into four insets and, as a separate step, checks them against a screen
 * size. ParseSafeArea judges each number alone because it does not know the screen;
 * CheckSafeAreaFits then weighs opposite edges together. Both return their errors as complete
 * messages and print nothing.
 */
#include "app/safe_area_option.hpp"

#include <array>
#include <charconv>

#include "engine/log/log.hpp"

namespace app {

namespace {

constexpr int kLargestInset = 8192;
// The order matches the option's and that of `values`, so one index serves all three.
constexpr const char* kEdges[4] = {"left", "top", "right", "bottom"};

SafeAreaError Malformed(std::string_view text) {
  return {"--safe-area takes four whole numbers of pixels, LEFT,TOP,RIGHT,BOTTOM (such as "
          "0,96,0,48), not " +
          engine::QuotedForLog(text, 80)};
}

} // namespace

std::variant<engine::ScreenInsets, SafeAreaError> ParseSafeArea(std::string_view text) {
  std::array<int, 4> values{};
  std::string_view rest = text;
  for (size_t i = 0; i < values.size(); ++i) {
    const size_t comma = rest.find(',');
    const bool last = i + 1 == values.size();
    // The first three numbers must be followed by a comma and the fourth must not: "0,96,0" fails
    // at the third, "0,96,0,48,5" at the fourth.
    if (last != (comma == std::string_view::npos))
      return Malformed(text);
    const std::string_view part = rest.substr(0, comma);
    int v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // std::from_chars stops at the first character it cannot use, so the end is compared to reject
    // "12px". A number too large for int fails through `ec`, while a negative one parses and is
    // refused by the range check below.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size())
      return Malformed(text);
    if (v < 0 || v > kLargestInset) {
      return SafeAreaError{"--safe-area: the " + std::string(kEdges[i]) + " inset " +
                           std::string(part) + " is not from 0 to " +
                           std::to_string(kLargestInset) + " pixels"};
    }
    values[i] = v;
    rest = last ? std::string_view() : rest.substr(comma + 1);
  }
  return engine::ScreenInsets{values[0], values[1], values[2], values[3]};
}

std::optional<SafeAreaError> CheckSafeAreaFits(const engine::ScreenInsets& insets, int width,
                                               int height) {
  // Exactly half is allowed: 100 + 100 on a width of 400 passes. Doubling the sum avoids rounding
  // an odd width, and parsed insets give at most 2 * (8192 + 8192) = 32768.
  if (2 * (insets.left + insets.right) > width) {
    return SafeAreaError{"--safe-area: the left and right insets (" + std::to_string(insets.left) +
                         " + " + std::to_string(insets.right) +
                         " pixels) take more than half of the " + std::to_string(width) +
                         "-pixel width"};
  }
  if (2 * (insets.top + insets.bottom) > height) {
    return SafeAreaError{"--safe-area: the top and bottom insets (" + std::to_string(insets.top) +
                         " + " + std::to_string(insets.bottom) +
                         " pixels) take more than half of the " + std::to_string(height) +
                         "-pixel height"};
  }
  return std::nullopt;
}

} // namespace app
