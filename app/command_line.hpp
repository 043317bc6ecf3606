#pragma once
// A command's options as one table: the command line is read through it and --help is written
// from it, so what the help says and what the command takes cannot drift apart. The same goes
// for the environment: each variable is described where it is read (engine, services, game)
// and the help lists those descriptions.
//
//   --name            a flag
//   --name VALUE      one value (also --name=VALUE); a value never starts with "--"
//   --name V1 V2 ...  values up to the next option
//   VALUE             a positional value (an entry without a name)
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/environment_variable.hpp"
#include "engine/log/log.hpp"

namespace app {

enum class Takes {
  Nothing, // a flag
  Value,   // one value
  Values,  // one or more values, up to the next option
};

template <typename Options> struct Option {
  std::string_view name; // "--seed"; empty: the command's positional value
  Takes takes = Takes::Nothing;
  std::string_view value; // the value as the help shows it: "N", "FILE", "fill|none"
  std::string_view needs; // what a missing value is called: "--seed needs <needs> after it"
  std::string_view help;  // what it does
  // Applies the option's values (none for a flag) to `options`; an error says what is wrong.
  std::optional<std::string> (*apply)(Options& options, std::span<const std::string_view> values);
};

// Appliers for the common kinds of option, named by the member they set:
//   {"--json", Takes::Nothing, "", "", "...", Flag<&SimulateOptions::json>}
template <typename T> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*> { using Class = C; };
template <auto Member>
std::optional<std::string> Flag(typename MemberOf<decltype(Member)>::Class& o,
                                std::span<const std::string_view>) {
  o.*Member = true;
  return std::nullopt;
}
template <auto Member>
std::optional<std::string> Path(typename MemberOf<decltype(Member)>::Class& o,
                                std::span<const std::string_view> values) {
  o.*Member = std::filesystem::path(values.front());
  return std::nullopt;
}

// An option, a variable or a command, as the help lists them.
struct HelpEntry {
  std::string name; // "--seed N", "TAVLON_NETWORK=on|off"
  std::string_view help;
};

// Rows of `name   help`, the help wrapped at 80 columns under itself.
std::string HelpRows(std::span<const HelpEntry> entries);

template <typename Options> std::string OptionName(const Option<Options>& o) {
  std::string name(o.name.empty() ? o.value : o.name);
  if (!o.name.empty() && o.takes != Takes::Nothing)
    name += " " + std::string(o.value) + (o.takes == Takes::Values ? " ..." : "");
  return name;
}

template <typename Options> std::string OptionsHelp(std::span<const Option<Options>> table) {
  std::vector<HelpEntry> rows;
  for (const Option<Options>& o : table)
    rows.push_back({OptionName(o), o.help});
  rows.push_back({"--help, -h", "prints this help"});
  return "options:\n" + HelpRows(rows);
}

// `text` as a paragraph wrapped at 80 columns, with a line end.
std::string Paragraph(std::string_view text);

std::string EnvironmentHelp(std::span<const engine::EnvironmentVariable> variables);

// Whether the arguments ask for the help.
bool AsksForHelp(std::span<const std::string_view> args);

// Reads `args` through `table`, applying each option in turn; the first problem is returned,
// naming the argument. `given`, when not null, gets the name of every option given.
template <typename Options>
std::optional<std::string> ParseOptions(std::span<const Option<Options>> table,
                                        std::span<const std::string_view> args, Options& out,
                                        std::vector<std::string_view>* given = nullptr) {
  const auto isOption = [](std::string_view arg) { return arg.starts_with("--"); };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> attached; // --name=VALUE
    if (const size_t eq = arg.find('='); isOption(arg) && eq != std::string_view::npos) {
      attached = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const Option<Options>* option = nullptr;
    for (const Option<Options>& o : table) {
      if (isOption(arg) ? o.name == arg : (o.name.empty() && !arg.empty() && !arg.starts_with("-")))
        option = &o;
    }
    if (!option)
      return "unknown argument " + engine::QuotedForLog(args[i], 80);
    std::vector<std::string_view> values;
    if (option->name.empty()) {
      values.push_back(arg);
    } else if (option->takes == Takes::Nothing) {
      if (attached)
        return std::string(arg) + " takes no value";
    } else if (attached) {
      values.push_back(*attached);
    } else {
      while (i + 1 < args.size() && !isOption(args[i + 1]) && !args[i + 1].empty() &&
             (values.empty() || option->takes == Takes::Values))
        values.push_back(args[++i]);
    }
    if (option->takes != Takes::Nothing && (values.empty() || values.front().empty()))
      return std::string(arg) + " needs " + std::string(option->needs) + " after it";
    if (auto problem = option->apply(out, values))
      return problem;
    if (given)
      given->push_back(option->name.empty() ? option->value : option->name);
  }
  return std::nullopt;
}

} // namespace app
