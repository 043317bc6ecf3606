/*
 * Blocks writes to a folder for an object's lifetime, through permission bits for an ordinary user
 * and a mount for root. The constructor records its outcome in `ok_` and `why_`, and `mounted_`
 * tells the destructor which undo applies.
 */
#include "tests/support/read_only_folder.hpp"

#include <cerrno>
#include <cstring>

#include <unistd.h>
#if defined(__linux__)
#include <sys/mount.h>
#endif

namespace testing_support {

namespace fs = std::filesystem;

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
  if (::geteuid() != 0) {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, ec);
    ok_ = !ec;
    why_ = ec ? "cannot take the write permission away: " + ec.message() : "";
    return;
  }
#if defined(__linux__)
  if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    why_ = std::string("root writes anywhere, and cannot bind-mount a folder here: ") +
           std::strerror(errno);
    return;
  }
  // Set before the remount, so if that fails the destructor still detaches the bind mount.
  mounted_ = true;
  // Linux ignores MS_RDONLY on the initial bind, so read-only takes this second call.
  if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    why_ = std::string("root writes anywhere, and cannot make a mount read-only here: ") +
           std::strerror(errno);
    return;
  }
  ok_ = true;
#else
  why_ = "root writes anywhere, and this system has no bind mounts";
#endif
}

ReadOnlyFolder::~ReadOnlyFolder() {
#if defined(__linux__)
  // MNT_DETACH unmounts even while files in the folder are still open.
  if (mounted_) {
    ::umount2(folder_.c_str(), MNT_DETACH);
    return;
  }
#endif
  if (::geteuid() != 0) {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, ec);
  }
}

} // namespace testing_support
