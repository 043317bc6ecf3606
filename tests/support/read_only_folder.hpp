#pragma once
// A folder nobody can write in, for tests of what the game does there, whoever runs them: for a
// user, the folder without write permission; for root, whom permissions do not stop, the folder
// bind-mounted read-only over itself, so a write fails there as on a read-only disk. Whatever
// is in the folder stays readable; it is writable again when this ends.
#include <filesystem>
#include <string>

namespace testing_support {

class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(std::filesystem::path folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False, with `why` saying so, when the folder could not be made read-only here (root in a
  // sandbox that allows no mounts, the browser's file system).
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool ok_ = false;
  std::string why_;
};

} // namespace testing_support
