#pragma once
// The command line of `tavlon simulate`: one table of options (SimulateOptionTable) that the
// parser reads through and the help is written from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "game/autoplay/simulated_game.hpp"
#include "game/autoplay/simulation_runner.hpp"

namespace app {

struct SimulateOptions {
  game::SeedRange seeds{1, 100};
  unsigned threads = 0; // 0: one per core the process may use
  std::uint64_t shardIndex = 0;
  std::uint64_t shardCount = 1;
  game::SimulationPolicy policy;
  std::optional<std::filesystem::path> levels; // none: the shipped levels
  std::optional<std::filesystem::path> tuning; // none: the shipped tuning (and its economy)
  std::optional<std::filesystem::path> assets;
  bool json = false;
  std::optional<std::filesystem::path> report;
  std::vector<std::filesystem::path> merge; // summaries to merge instead of playing
  // Summaries to compare, or tunings to play on the same seeds and compare; the first is the
  // baseline every other is measured against.
  std::vector<std::filesystem::path> compare;
  // The ad conditions to play (policy.ads is the first): several are played on the same seeds
  // and compared, the first the baseline.
  std::vector<game::AdCondition> conditions;
  bool playOptions = false; // an option that says how to play was given
};

struct SimulateOptionsError {
  std::string message;
};

std::span<const Option<SimulateOptions>> SimulateOptionTable();

// The arguments after "simulate".
std::variant<SimulateOptions, SimulateOptionsError>
ParseSimulateOptions(const std::vector<std::string_view>& args);

// The usage lines, printed under a bad command line; the whole help of --help.
extern const char* const kSimulateUsage;
std::string SimulateHelp();

} // namespace app
