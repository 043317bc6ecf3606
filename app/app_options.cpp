#include "app/app_options.hpp"

#include <charconv>
#include <string_view>

#include "app/safe_area_option.hpp"
#include "engine/log/log.hpp"

namespace app {

const char* const kUsage =
    "usage: tavlon [--headless --autoplay [--chaos] [--seed N] [--prefs PATH] [--json]\n"
    "              [--assets DIR] [--verbose]] [--safe-area LEFT,TOP,RIGHT,BOTTOM]\n"
    "              [--save-receipts FILE]\n"
    "       tavlon events [--file F]\n"
    "       tavlon icons DIR\n"
    "       tavlon simulate [--runs N | --seeds A-B] [...]   (tavlon simulate --help)\n"
    "       tavlon --screenshot FILE --after SECONDS [...]\n"
    "       tavlon --record-audio FILE.wav --after SECONDS [...]\n";

std::variant<AppOptions, OptionsError> ParseAppOptions(int argc, const char* const* argv) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string_view> {
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
        return std::nullopt;
      (void)what;
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--chaos") {
      options.chaos = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--seed") {
      const auto text = value("a number");
      if (!text)
        return OptionsError{"--seed needs a whole number after it"};
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
      if (ec != std::errc() || end != text->data() + text->size())
        return OptionsError{"--seed takes a whole number from 0 to 18446744073709551615, not " +
                            engine::QuotedForLog(*text, 80)};
      options.seed = seed;
    } else if (arg == "--prefs") {
      const auto text = value("a path");
      if (!text)
        return OptionsError{"--prefs needs the path of a preference file after it"};
      options.prefs = std::filesystem::path(*text);
    } else if (arg == "--assets") {
      const auto text = value("a folder");
      if (!text)
        return OptionsError{"--assets needs a folder after it"};
      options.assets = std::filesystem::path(*text);
    } else if (arg == "--save-receipts") {
      const auto text = value("a path");
      if (!text)
        return OptionsError{"--save-receipts needs the path of a file to append to after it"};
      options.saveReceipts = std::filesystem::path(*text);
    } else if (arg == "--safe-area") {
      const auto text = value("insets");
      if (!text)
        return OptionsError{"--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels after it"};
      auto insets = ParseSafeArea(*text);
      if (auto* error = std::get_if<SafeAreaError>(&insets))
        return OptionsError{error->message};
      options.safeArea = std::get<engine::ScreenInsets>(insets);
    } else {
      return OptionsError{"unknown argument " + engine::QuotedForLog(arg, 80)};
    }
  }
  if (options.chaos && !options.autoplay)
    return OptionsError{"--chaos needs --autoplay: the chaos player is a kind of autoplay"};
  if (options.headless && !options.autoplay)
    return OptionsError{"--headless needs --autoplay: without a window nobody else can play"};
  return options;
}

} // namespace app
