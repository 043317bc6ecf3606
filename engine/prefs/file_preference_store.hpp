#pragma once
// The preference store kept in one file (format: preference_file.hpp).
//
// One process at a time keeps the file: the store holds an advisory lock on "<name>.lock" for
// its lifetime. A store that cannot have the file to itself (another copy of the game holds it,
// the folder cannot be written, the path is not a regular file, the file is of a newer format,
// the file is not recognisably one of the app's) reads nothing, writes nothing and says why in
// OpenProblem(); the caller decides whether to go on without saving. A link at the path is
// followed, and what it names is judged the same way: a file that is not the app's is never
// moved, replaced or locked beside, through a link or not.
//
// Loading never stops the game otherwise: a file of the app's that cannot be understood (cut
// short, damaged) is moved aside to "<name>.corrupt-<UTC time>" (never deleted or overwritten),
// one log line names it and the reason, and the store starts empty so every reader gets its
// default. Entries this
// build cannot read are dropped one by one, each named in the log, and kept together in
// "<name>.dropped-<UTC time>"; every other entry is read. Saving replaces the file atomically
// (atomic_file.hpp); a failed save logs one line, keeps the values in memory, leaves the old
// file as it was and shows in SaveProblem() until a later save succeeds.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/data/regular_file.hpp"
#include "engine/prefs/atomic_file.hpp"
#include "engine/prefs/preference_file.hpp"
#include "engine/prefs/preference_store.hpp"

namespace engine {

inline constexpr const char* kPreferenceFileName = "preferences.json";

// Why a store does not keep its file.
struct PreferenceFileProblem {
  enum class Kind {
    InUse,       // another process holds the lock
    CannotWrite, // the folder cannot be made, written or locked
    NotAFile,    // something other than a regular file is at the path
    NewerFormat, // the file is of a later format version than this build reads
    NotOurs,     // the file is not recognisably a preference file of the app's, or cannot be
                 // read to tell
  };
  Kind kind = Kind::CannotWrite;
  std::string message; // one line: "preferences: "<path>" ...", without advice for a command line
};

// Told of every save: `starting` with the bytes about to replace the file, `saved` once they
// are on disk (a save that fails is not saved). The crash test keeps receipts this way.
struct SaveObserver {
  std::function<void(std::string_view bytes)> starting;
  std::function<void()> saved;
};

struct PreferenceFileSettings {
  // The name the file's "format" carries, the app's own ("<app>-preferences"): it tells a file
  // of the app's, even a damaged one, from any other file at the path.
  std::string format;
  WriteFaultInjector faults; // tests: stop a write at a chosen step
  SaveObserver saves;
};

class FilePreferenceStore final : public PreferenceStore {
public:
  // Locks and loads `path` now.
  FilePreferenceStore(std::filesystem::path path, Log& log, PreferenceFileSettings settings);
  // Saves pending changes, then lets go of the file.
  ~FilePreferenceStore() override;

  const std::filesystem::path& path() const { return path_; }
  const std::optional<PreferenceFileProblem>& OpenProblem() const { return openProblem_; }
  // What the latest save could not do, while no save has succeeded since.
  const std::optional<std::string>& SaveProblem() const { return saveProblem_; }

protected:
  bool Persist(const PreferenceEntries& entries) override;

private:
  bool IsRegularOrAbsent();
  bool IsOursOrAbsent();
  bool TakeTheFile();
  void LoadFile();
  void LoadBytes(const std::string& bytes);
  void KeepDroppedEntries(const ParsedPreferences& parsed);
  void MoveAside(const std::string& reason);
  void RefuseUnreadable(const FileProblem& problem);
  void Refuse(PreferenceFileProblem::Kind kind, const std::string& message);
  void ReportWriteFailure(const std::string& error);

  std::filesystem::path path_;
  Log& log_;
  PreferenceFileSettings settings_;
  int lockFd_ = -1;
  std::optional<PreferenceFileProblem> openProblem_;
  std::optional<std::string> saveProblem_;
  // Set when writing would destroy something this build could not read: a file that could not
  // be moved aside, entries that could not be kept in a side file, or an open problem.
  std::optional<std::string> mustNotWrite_;
};

} // namespace engine
