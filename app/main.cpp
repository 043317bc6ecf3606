// tavlon: the game, and the commands of app/commands.hpp. See app_options.hpp for the game's
// own command line.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app_options.hpp"
#include "app/command_line.hpp"
#include "app/commands.hpp"
#include "app/headless_run.hpp"
#ifdef TAVLON_HAS_WINDOW
#include "app/window_entry.hpp"
#endif

// Picks what the process does: the first entry of Commands() that claims the arguments runs, and
// its result is the exit code. Otherwise help is answered before the options are parsed, and a
// parse error returns 2. Without a window backend, a windowed request becomes a headless autoplay
// run. The argc > 0 test keeps the argument range valid when argv is empty.
int main(int argc, char** argv) {
  for (const app::Command& command : app::Commands()) {
    if (command.asked(argc, argv))
      return command.run(argc, argv);
  }
  if (app::AsksForHelp(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc))) {
    std::cout << app::GameHelp();
    return 0;
  }
  auto parsed = app::ParseAppOptions(argc, argv);
  if (auto* error = std::get_if<app::OptionsError>(&parsed)) {
    std::cerr << "tavlon: " << error->message << '\n' << app::kUsage;
    return 2;
  }
  app::AppOptions options = std::get<app::AppOptions>(parsed);
  if (!options.headless) {
#ifdef TAVLON_HAS_WINDOW
    return app::RunWindowed(options);
#else
    std::cerr << "tavlon: this build has no window; the autoplay bot plays the game headless\n";
    options.headless = true;
    options.autoplay = true;
#endif
  }
  return app::RunHeadlessAutoplay(options, std::cout, std::cerr);
}
