#pragma once
// Replaces a file so that a reader (or the next start after a crash) finds either the old
// content or the new one, never a mix: the bytes go to a temporary file next to the target,
// are synced to disk, and the temporary file is renamed over the target.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class WriteStep { CreateDirectories, OpenTemporary, WriteBytes, SyncTemporary, Rename };

// Test seam: what happens when a write reaches a step.
enum class WriteFault {
  None,  // the step runs
  Fail,  // the step fails as a system call would (the temporary file is cleaned up)
  Crash, // the process "dies" before the step: nothing more happens, nothing is cleaned up
};
using WriteFaultInjector = std::function<WriteFault(WriteStep)>;

// The temporary file that a write of `path` uses.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Writes `bytes` to `path` atomically, creating missing parent folders. Returns nullopt on
// success, else what failed (naming the file and the system's reason); the old file is then
// untouched.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               const WriteFaultInjector& faults = {});

} // namespace engine
