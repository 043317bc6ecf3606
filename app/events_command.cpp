/*
 * Runs `tavlon events`: picks one event log and hands it to services::PrintEventSummary, whose
 * result becomes the exit code. The log is the one named with --file, or else the one
 * ConfiguredLog works out from the service settings. The argc/argv form only strips the leading
 * words and supplies the process environment and the standard streams to the other form.
 */
#include "app/events_command.hpp"

#include <iostream>
#include <optional>
#include <string>

#include "engine/log/log.hpp"
#include "services/analytics/event_summary.hpp"
#include "services/service_settings.hpp"

namespace app {

namespace {

// app_options.hpp declares another kUsage in namespace app; including that header here would make
// the plain name ambiguous.
constexpr std::string_view kUsage = "usage: tavlon events [--file F]\n";

// The log the settings name; nullopt, with the reason on `err`, when they name none.
std::optional<std::filesystem::path> ConfiguredLog(const services::EnvironmentLookup& env,
                                                   std::ostream& err) {
  const services::LoadedServiceSettings loaded = services::LoadServiceSettings(env);
  // Errors in the settings are only warnings here, and the search goes on with the settings that
  // were loaded; RunHeadlessAutoplay refuses to start on the same errors.
  for (const std::string& error : loaded.errors)
    err << "tavlon events: warning: " << error << '\n';
  // Asked before the path, so memory-only settings win even if they also name a log.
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
  std::optional<std::filesystem::path> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    std::string_view value;
    if (arg == "--file") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "tavlon events: --file needs the path of an event log\n" << kUsage;
        return 2;
      }
      // Steps over the value, so the loop does not read the path as an argument of its own.
      value = args[++i];
    } else if (arg.starts_with("--file=")) {
      // 7 is the length of `--file=`, so `--file=a.jsonl` leaves `a.jsonl`.
      value = arg.substr(7);
      if (value.empty()) {
        err << "tavlon events: --file needs the path of an event log\n" << kUsage;
        return 2;
      }
    } else {
      err << "tavlon events: unknown argument " << engine::QuotedForLog(arg, 80) << '\n' << kUsage;
      return 2;
    }
    // Both spellings meet here, so `--file a --file=b` is refused too.
    if (file) {
      err << "tavlon events: --file given twice\n" << kUsage;
      return 2;
    }
    file = std::filesystem::path(value);
  }
  // The settings are loaded only when no log was named, so a run with --file prints no warnings
  // about them.
  if (!file)
    file = ConfiguredLog(env, err);
  // ConfiguredLog has already written the reason to `err`.
  if (!file)
    return 1;
  return services::PrintEventSummary(*file, out, err);
}

int RunEventsCommand(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  if (!args.empty() && args.front() == "events")
    args.erase(args.begin());
  return RunEventsCommand(args, services::ProcessEnvironment(), std::cout, std::cerr);
}

} // namespace app
