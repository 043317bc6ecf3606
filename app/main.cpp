// tavlon: the game. See app_options.hpp for the command line.
#include <iostream>
#include <string_view>

#include "app/app_options.hpp"
#include "app/events_command.hpp"
#include "app/headless_run.hpp"
#include "app/icons_command.hpp"
#include "app/record_audio_command.hpp"
#include "app/screenshot_command.hpp"
#include "app/simulate_command.hpp"
#ifdef TAVLON_HAS_WINDOW
#include "app/window_entry.hpp"
#endif

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "events")
    return app::RunEventsCommand(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "icons")
    return app::RunIconsCommand(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "simulate")
    return app::RunSimulateCommand(argc, argv);
  if (app::IsRecordAudioCommand(argc, argv))
    return app::RunRecordAudioCommand(argc, argv, std::cout, std::cerr);
  if (app::IsScreenshotCommand(argc, argv))
    return app::RunScreenshotCommand(argc, argv, std::cout, std::cerr);
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << app::kUsage;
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
