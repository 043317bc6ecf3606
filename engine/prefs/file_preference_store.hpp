#pragma once
// The preference store kept in one file (format: preference_file.hpp).
//
// Loading never stops the game: a file that cannot be read or understood is moved aside to
// "<name>.corrupt-<UTC time>" (never deleted or overwritten), one log line names it and the
// reason, and the store starts empty so every reader gets its default. Saving replaces the
// file atomically (atomic_file.hpp); a failed save logs one line, keeps the values in memory
// and leaves the old file as it was.
#include <filesystem>

#include "engine/prefs/atomic_file.hpp"
#include "engine/prefs/preference_store.hpp"

namespace engine {

inline constexpr const char* kPreferenceFileName = "preferences.json";

class FilePreferenceStore final : public PreferenceStore {
public:
  // Loads `path` now. `faults` lets tests stop a write at a chosen step.
  FilePreferenceStore(std::filesystem::path path, Log& log, WriteFaultInjector faults = {});
  // Saves pending changes.
  ~FilePreferenceStore() override;

  const std::filesystem::path& path() const { return path_; }

protected:
  bool Persist(const PreferenceEntries& entries) override;

private:
  void LoadFile();
  void MoveAside(const std::string& reason);
  void ReportWriteFailure(const std::string& error);

  std::filesystem::path path_;
  Log& log_;
  WriteFaultInjector faults_;
  // Set when a file that could not be read also could not be moved aside: writing would
  // destroy it, so the store keeps its values in memory only.
  bool mustNotWrite_ = false;
  bool lastWriteFailed_ = false;
};

} // namespace engine
