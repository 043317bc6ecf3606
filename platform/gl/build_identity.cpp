/*
 * Works out one string that identifies the running executable and keeps it for the life of the
 * process. On Linux it looks for a build-id note in the program headers and falls back to a stamp
 * from the file's metadata. The prefixes keep the two forms apart. Other platforms get an empty
 * string.
 */
#include "platform/gl/build_identity.hpp"

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#endif

namespace platform::gl {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The GNU build-id note of the first loaded object, which is the program itself.
int ReadBuildId(dl_phdr_info* info, size_t, void* out) {
  auto& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE)
      continue;
    // The loader gives the segment's place as a number: the note is read where it is mapped.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
    const char* end = p + header.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      // Name and descriptor are each padded to four bytes: a length of 5 takes 8, a length of 4
      // stays 4.
      const char* desc = name + ((note->n_namesz + 3u) & ~3u);
      const char* next = desc + ((note->n_descsz + 3u) & ~3u);
      if (next > end)
        break;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        // The id is raw bytes that may include zeros, so its length is passed along.
        id.assign(desc, note->n_descsz);
        return 1;
      }
      p = next;
    }
  }
  // A non-zero result stops dl_iterate_phdr, so a library's id is never taken for the program's.
  return 1;
}

std::string ExecutableStamp() {
  struct stat s {};
  if (::stat("/proc/self/exe", &s) != 0)
    return {};
  return "exe:" + std::to_string(s.st_size) + ":" + std::to_string(s.st_mtim.tv_sec) + "." +
         std::to_string(s.st_mtim.tv_nsec) + ":" + std::to_string(s.st_ino);
}
#endif

std::string Identify() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::string id;
  dl_iterate_phdr(ReadBuildId, &id);
  if (!id.empty())
    return "build-id:" + id;
  return ExecutableStamp();
#else
  return {};
#endif
}

} // namespace

const std::string& ProgramBuildIdentity() {
  static const std::string identity = Identify();
  return identity;
}

} // namespace platform::gl
