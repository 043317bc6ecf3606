/*
 * Holds the table of commands and writes the program's main help from it. Each row joins a usage
 * text, a test of whether the command line asks for that command, and the function that runs it
 * with the same argc and argv. GameHelp lists those rows beside the game's own options and
 * environment variables, so a new row shows up in the help without further work.
 */
#include "app/commands.hpp"

#include <iostream>
#include <vector>

#include "app/app_options.hpp"
#include "app/command_line.hpp"
#include "app/environment_read.hpp"
#include "app/events_command.hpp"
#include "app/icons_command.hpp"
#include "app/record_audio_command.hpp"
#include "app/screenshot_command.hpp"
#include "app/simulate_command.hpp"

namespace app {

namespace {

bool Named(int argc, char** argv, std::string_view name) {
  // Looks at the first argument alone and needs an exact match: "tavlon events" fits, "tavlon
  // --verbose events" does not. The argc test comes first so that argv[1] is read when it exists.
  return argc >= 2 && std::string_view(argv[1]) == name;
}

// The capture commands are asked for by their flag anywhere on the line; --record-audio
// first, so a line that names both records.
const Command kCommands[] = {
    {"simulate ...",
     "the balance simulator: the real game over many seeds on every core, a table per level, "
     "shards merged, designs and ad conditions compared (tavlon simulate --help)",
     [](int argc, char** argv) { return Named(argc, argv, "simulate"); }, RunSimulateCommand},
    {"events [--file F]", "a summary of the analytics event log (tavlon events --help)",
     [](int argc, char** argv) { return Named(argc, argv, "events"); },
     [](int argc, char** argv) { return RunEventsCommand(argc, argv); }},
    {"icons DIR", "paints the browser game's icons into DIR (tavlon icons --help)",
     [](int argc, char** argv) { return Named(argc, argv, "icons"); },
     [](int argc, char** argv) { return RunIconsCommand(argc, argv); }},
    {"--record-audio FILE.wav --after SECONDS ...",
     "the game's sound for SECONDS as a WAV (tavlon --record-audio --help)",
     [](int argc, char** argv) { return IsRecordAudioCommand(argc, argv); },
     [](int argc, char** argv) { return RunRecordAudioCommand(argc, argv, std::cout, std::cerr); }},
    {"--screenshot FILE --after SECONDS ...",
     "one frame drawn off-screen as a PNG (tavlon --screenshot --help)",
     [](int argc, char** argv) { return IsScreenshotCommand(argc, argv); },
     [](int argc, char** argv) { return RunScreenshotCommand(argc, argv, std::cout, std::cerr); }},
};

} // namespace

// The span refers to a static table, so it stays valid for the whole run.
std::span<const Command> Commands() {
  return kCommands;
}

std::string GameHelp() {
  // The game itself has no row in kCommands, so its two ways of playing are put first by hand.
  std::vector<HelpEntry> commands = {
      {"tavlon [options]", "the game in its window (a build without one plays headless with the "
                           "bot instead)"},
      {"tavlon --headless --autoplay [options]",
       "the bot plays the whole game in simulated time and prints a transcript"}};
  // The help stays a view, which works because the table's texts are string literals. "tavlon
  // icons DIR" fits before the help column, while "tavlon events [--file F]" has 24 characters and
  // so gets its own line.
  for (const Command& c : kCommands)
    commands.push_back({"tavlon " + std::string(c.usage), c.help});
  // Paragraph and HelpRows end with a line end already, so each added "\n" makes a blank line
  // between sections. The file and exit status texts are written by hand, unlike the tables, and
  // must be changed together with the codes and paths they describe.
  return Paragraph("Tavlon, a 3D dice board game: tap the die, walk the ring of tiles, find "
                   "the key and reach the exit door.") +
         "\ncommands:\n" + HelpRows(commands) + "\n" + OptionsHelp(GameOptions()) + "\n" +
         EnvironmentHelp(EnvironmentReadBy(Reader::Game)) + "\n" +
         Paragraph("files: progress in preferences.json and the analytics events in "
                   "events.jsonl, in the data folder (tavlon in XDG_DATA_HOME, or "
                   "~/.local/share/tavlon), or beside --prefs.") +
         "\n" +
         Paragraph("exit status: 0 done; 1 content or a file that cannot be used; 2 a bad "
                   "command line; 3 the bot found nothing to do; 4 a preference file or event "
                   "log that is not the game's (left as it is); 5 --chaos: a rule of the game "
                   "was broken (the message names it).");
}

} // namespace app
