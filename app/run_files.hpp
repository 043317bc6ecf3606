#pragma once
// The files a run of the game keeps besides its output: the preference file (with the crash
// test's save receipts, when asked for) and the analytics event log that goes with it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/file_preference_store.hpp"
#include "services/service_settings.hpp"

namespace app {

// How the game's preference file is kept: the game's own format name, and `receipts` (when
// not null) told of every save.
class SaveReceipts;
engine::PreferenceFileSettings GamePreferenceFile(SaveReceipts* receipts = nullptr);

// `--save-receipts FILE`: a line appended before each save, "saving " and the file's new bytes
// on one line (its line ends turned into spaces), and "saved" once they are on disk. Whoever
// kills the game reads them: after a kill the preference file holds the bytes of the last
// "saving" line, or of the one before it when that save had not reached its end.
class SaveReceipts {
public:
  // The receipts file, appended to; nullptr with `error` set when it is not a regular file or
  // cannot be written.
  static std::unique_ptr<SaveReceipts> Open(const std::filesystem::path& path, std::string& error);

  engine::SaveObserver Observer();

private:
  explicit SaveReceipts(engine::FileDescriptor file) : file_(std::move(file)) {}
  engine::FileDescriptor file_;
};

// The event log of a run goes with its preference file: beside `prefs` when the settings name
// none (a temporary preference file takes a temporary log with it), else where they say. A
// run never writes the player's own event log unless its preference file is the player's too.
void PlaceEventLogBeside(services::ServiceSettings& settings, const std::filesystem::path& prefs);

// One line for the person running the game when the event log the settings name must not be
// written (another program's file, a FIFO there), or nullopt.
std::optional<std::string> EventLogRefusal(const services::ServiceSettings& settings);

} // namespace app
