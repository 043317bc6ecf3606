#pragma once
// tavlon's commands besides the game itself, as main() dispatches them and `tavlon --help`
// lists them: one table, so the help names every command the program takes.
#include <span>
#include <string>
#include <string_view>

namespace app {

struct Command {
  std::string_view usage; // "simulate ...": what follows "tavlon"
  std::string_view help;  // what it does
  // Whether the command line asks for this command.
  bool (*asked)(int argc, char** argv);
  int (*run)(int argc, char** argv);
};

std::span<const Command> Commands();

// `tavlon --help`: the commands, the game's options, the environment and the exit status.
std::string GameHelp();

} // namespace app
