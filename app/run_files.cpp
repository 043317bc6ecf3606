/*
 * Builds the preference file's settings, records saves for the crash test, and settles where the
 * event log goes and whether it may be written. PlaceEventLogBeside changes the settings that
 * EventLogRefusal reads, so the check covers the chosen place only if it comes second.
 */
#include "app/run_files.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "game/preference_keys.hpp"
#include "services/analytics/event_log.hpp"

namespace app {

engine::PreferenceFileSettings GamePreferenceFile(SaveReceipts* receipts) {
  engine::PreferenceFileSettings settings;
  settings.format = game::kPreferenceFormat;
  // The observer's callbacks point into `receipts`, which must outlive whatever uses these
  // settings.
  if (receipts)
    settings.saves = receipts->Observer();
  return settings;
}

std::unique_ptr<SaveReceipts> SaveReceipts::Open(const std::filesystem::path& path,
                                                 std::string& error) {
  engine::FileProblem problem;
  std::optional<engine::FileDescriptor> file =
      engine::OpenRegularFile(path, engine::FileAccess::ReadAndAppend, problem);
  if (!file) {
    error = "--save-receipts " + engine::QuotedForLog(path.string(), 4096) + " " + problem.message +
            "; it is left as it is";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SaveReceipts>(new SaveReceipts(std::move(*file)));
}

engine::SaveObserver SaveReceipts::Observer() {
  // Each line goes in one write, so a kill leaves whole lines and at most a cut last one.
  engine::SaveObserver observer;
  observer.starting = [this](std::string_view bytes) {
    std::string line = "saving ";
    line += bytes;
    // A line end inside the bytes would split the record: "a\nb\n" is logged as "saving a b " on
    // one line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += '\n';
    engine::WriteAll(file_, line);
  };
  observer.saved = [this] { engine::WriteAll(file_, "saved\n"); };
  return observer;
}

void PlaceEventLogBeside(services::ServiceSettings& settings, const std::filesystem::path& prefs) {
  // A path already set is kept, and memory-only settings stay without one. Preferences at
  // run/prefs.txt put the log at run/events.jsonl.
  if (settings.eventLogPath.empty() && !settings.eventsInMemoryOnly)
    settings.eventLogPath = prefs.parent_path() / "events.jsonl";
}

std::optional<std::string> EventLogRefusal(const services::ServiceSettings& settings) {
  // The process environment is consulted as well as the settings; no path means there is no file
  // to refuse.
  const std::optional<std::filesystem::path> path =
      services::EventLogPathOf(settings, services::ProcessEnvironment());
  if (!path)
    return std::nullopt;
  const std::optional<std::string> problem = services::EventLogFileProblem(*path);
  if (!problem)
    return std::nullopt;
  return "analytics: the event log " + engine::QuotedForLog(path->string(), 4096) + " " + *problem +
         "; move it away, or name another file with TAVLON_EVENT_LOG";
}

} // namespace app
