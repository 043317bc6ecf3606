#pragma once
// Replaces a file so that a reader (or the next start after a crash) finds either the old
// content or the new one, never a mix: the bytes go to a temporary file next to the target,
// are synced to disk, and the temporary file is renamed over the target.
//
// Each write makes its own temporary file, "<name>.tmp-<process>-<random>", created
// exclusively, so two writers never share one. A crash can leave one behind; the owner of the
// target removes them with RemoveLeftoverTemporaries when nobody else writes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WriteStep { CreateDirectories, OpenTemporary, WriteBytes, SyncTemporary, Rename };

// Test seam: what happens when a write reaches a step.
enum class WriteFault {
  None,  // the step runs
  Fail,  // the step fails as a system call would (the temporary file is cleaned up)
  Crash, // the process "dies" before the step: nothing more happens, nothing is cleaned up
};
using WriteFaultInjector = std::function<WriteFault(WriteStep)>;

// Whether `candidate` is a temporary file of a write of `path` (by its name).
bool IsTemporaryFileOf(const std::filesystem::path& candidate, const std::filesystem::path& path);
// The temporary files of writes of `path` that are still there. Looks at no more than the first
// kMaxFolderEntriesScanned entries of the folder.
std::vector<std::filesystem::path> LeftoverTemporaries(const std::filesystem::path& path);
// Removes them; returns how many. Only for the one process that writes `path`.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& path);

inline constexpr std::size_t kMaxFolderEntriesScanned = 10'000;
// The longest file name most file systems take.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The first `limit` bytes of `name`, cut at a character boundary: the start of a name that has
// a suffix added and must stay within kMaxFileNameBytes.
std::string FileNameCutTo(const std::string& name, std::size_t limit);

// Writes `bytes` to `path` atomically, creating missing parent folders. A link at `path` is
// followed and the file it names replaced; anything but a regular file there (a folder, FIFO,
// socket or device) is refused and left as it is. Returns nullopt on success, else what failed
// (naming the file and the system's reason); the old file is then untouched.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               const WriteFaultInjector& faults = {});

} // namespace engine
