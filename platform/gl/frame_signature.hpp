#pragma once
// A 64-bit digest of what a frame draws (its instances, interface vertices, sizes, colours),
// so a window can tell a frame that would put the same pixels on the screen as the last one
// drawn and skip it. Fed with plain data only (no padding bytes): two frames that draw alike
// give the same value, and one changed float changes it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace platform::gl {

class FrameSignature {
public:
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    Mix(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  template <class T> void Add(const T& value) {
    static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T> ||
                      std::is_trivially_copyable_v<T>,
                  "a signature reads plain data only");
    // A pointer is signed by its own bits (which object), never by what it points at.
    AddBytes(&value, sizeof value); // NOLINT(bugprone-sizeof-expression)
  }
  template <class T> void AddAll(std::span<const T> values) {
    Add(values.size());
    AddBytes(values.data(), values.size_bytes());
  }
  uint64_t value() const { return hash_; }

private:
  void Mix(uint64_t word) {
    hash_ ^= word + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
    hash_ *= 0xff51afd7ed558ccdull;
  }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace platform::gl
