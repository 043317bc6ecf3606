#pragma once
// The frame of the renderer's cache files: a header (what kind of file, its format, the key of
// what it was made from, the payload's length and hash) and the payload. Reading checks all of
// it, so a file of another kind, format or key, a truncated one, one with bytes after its end
// and one whose bytes changed are all told apart from a good one. Writing replaces the file
// atomically (engine::WriteFileAtomically): a crash leaves the old file or the new one.
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::gl {

// A fast 64-bit hash, eight bytes a step; it tells files apart, it guards against nobody.
class CacheHash {
public:
  void Add(std::span<const unsigned char> bytes);
  template <class T> void AddValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add({reinterpret_cast<const unsigned char*>(&value), sizeof(T)});
  }
  void AddText(std::string_view text) {
    Add({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
  }
  uint64_t value() const;

private:
  void Mix(uint64_t word);
  uint64_t state_ = 0xcbf29ce484222325ULL;
};

struct CacheFileKind {
  std::array<char, 8> magic;
  uint32_t version;
  const char* what; // "glyph cache", for messages
};

// False with `why` ("there is none yet", "it is truncated ...") unless the file is a good one of
// this kind under `key` with at most `mostBytes` of payload.
bool ReadCacheFile(const std::filesystem::path& file, const CacheFileKind& kind, uint64_t key,
                   uint64_t mostBytes, std::vector<unsigned char>& payload, std::string& why);
bool WriteCacheFile(const std::filesystem::path& file, const CacheFileKind& kind, uint64_t key,
                    std::span<const unsigned char> payload, std::string& error);

template <class T> void PutValue(std::vector<unsigned char>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// Reads a payload front to back; once it runs past the end every read fails.
class PayloadReader {
public:
  explicit PayloadReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <class T> bool Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() - at_ < sizeof(T))
      return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // `n` bytes, or an empty span (and nothing read) when fewer are left.
  std::span<const unsigned char> Take(size_t n);
  bool AtEnd() const { return at_ == bytes_.size(); }

private:
  std::span<const unsigned char> bytes_;
  size_t at_ = 0;
};

} // namespace platform::gl
