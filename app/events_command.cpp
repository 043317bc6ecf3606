/*
 * Runs the events command: works out which log to read, then leaves reading and printing to
 * PrintEventSummary. The overload taking argc and argv only prepares the arguments and supplies
 * the process's environment and streams; the other one does the work on what it is given. A log
 * named with --file wins, and the service settings are loaded only without it.
 */
#include "app/events_command.hpp"

#include <iostream>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "app/environment_read.hpp"
#include "engine/log/log.hpp"
#include "services/analytics/event_summary.hpp"
#include "services/service_settings.hpp"

namespace app {

namespace {

constexpr std::string_view kUsage = "usage: tavlon events [--file F]   (--help: more)\n";

struct EventsOptions {
  std::optional<std::filesystem::path> file;
};

const Option<EventsOptions> kEventsOptions[] = {
    {"--file", Takes::Value, "F", "the path of an event log",
     "the event log to sum up (default: the one the services' settings name, else events.jsonl "
     "in the data folder)",
     [](EventsOptions& o, std::span<const std::string_view> v) -> std::optional<std::string> {
       // ParseOptions lets an option repeat, so the refusal is made here: a second --file ends the
       // command with exit code 2 instead of replacing the first.
       if (o.file)
         return "--file given twice";
       o.file = std::filesystem::path(v[0]);
       return std::nullopt;
     }},
};

// The log the settings name; nullopt, with the reason on `err`, when they name none.
std::optional<std::filesystem::path> ConfiguredLog(const services::EnvironmentLookup& env,
                                                   std::ostream& err) {
  const services::LoadedServiceSettings loaded = services::LoadServiceSettings(env);
  // Errors in the settings are only warnings here, and the search goes on with the settings as
  // loaded; the headless run stops on them.
  for (const std::string& error : loaded.errors)
    err << "tavlon events: warning: " << error << '\n';
  // Tested before the path is asked for, so the message names the real reason that there is no
  // log.
  if (loaded.settings.eventsInMemoryOnly) {
    err << "tavlon events: the settings keep events in memory only; name a log with --file\n";
    return std::nullopt;
  }
  if (auto path = services::EventLogPathOf(loaded.settings, env))
    return path;
  err << "tavlon events: no user data folder (set XDG_DATA_HOME or HOME), name a log with "
         "--file\n";
  return std::nullopt;
}

} // namespace

int RunEventsCommand(const std::vector<std::string_view>& args,
                     const services::EnvironmentLookup& env, std::ostream& out, std::ostream& err) {
  // Comes before parsing, so --help anywhere on the line prints the help and returns 0, even
  // beside an argument that would be refused.
  if (AsksForHelp(args)) {
    out << EventsHelp();
    return 0;
  }
  EventsOptions o;
  // The span is spelled out because the template cannot deduce its Options type from a plain
  // array.
  if (auto problem =
          ParseOptions(std::span<const Option<EventsOptions>>(kEventsOptions), args, o)) {
    err << "tavlon events: " << *problem << '\n' << kUsage;
    return 2;
  }
  std::optional<std::filesystem::path> file = o.file;
  if (!file)
    file = ConfiguredLog(env, err);
  // ConfiguredLog has already written the reason to `err`, so nothing more is printed.
  if (!file)
    return 1;
  return services::PrintEventSummary(*file, out, err);
}

std::string EventsHelp() {
  return "usage: tavlon events [--file F]\n\n" +
         Paragraph("Sums up the analytics event log (with its older, rotated part): the events, "
                   "each level started, completed and failed, the ads' requests, impressions "
                   "and revenue, and the events of each kind.") +
         "\n" + OptionsHelp(std::span<const Option<EventsOptions>>(kEventsOptions)) + "\n" +
         EnvironmentHelp(EnvironmentReadBy(Reader::Events)) + "\n" +
         Paragraph("exit status: 0 the log was read; 1 there is no log to read or it cannot be "
                   "read; 2 a bad command line.");
}

int RunEventsCommand(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  // Removes just the command's own name. In "tavlon events events" the second word stays and is
  // refused as an unknown argument.
  if (!args.empty() && args.front() == "events")
    args.erase(args.begin());
  return RunEventsCommand(args, services::ProcessEnvironment(), std::cout, std::cerr);
}

} // namespace app
