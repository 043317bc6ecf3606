/*
 * Frames a payload with a checked header on its way to disk and takes the frame off again on
 * reading. The reader tests size, kind, version and key before it copies the payload, and the hash
 * last. CacheHash supplies that payload hash, and PayloadReader walks a byte span with a position
 * that moves only when a read succeeds.
 */
#include "platform/gl/cache_file.hpp"

#include <cstring>
#include <optional>

#include "engine/data/regular_file.hpp"
#include "engine/prefs/atomic_file.hpp"

namespace platform::gl {

namespace {

constexpr uint32_t kByteOrder = 0x01020304;

// Written to disk as it lies in memory: the fields add up to 40 bytes with no padding between
// them. Changing the layout makes existing files unreadable.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t byteOrder;
  uint64_t key;
  uint64_t payloadBytes;
  uint64_t payloadHash;
};

uint64_t HashOf(std::span<const unsigned char> bytes) {
  CacheHash h;
  h.Add(bytes);
  return h.value();
}

} // namespace

void CacheHash::Add(std::span<const unsigned char> bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    Mix(word);
  }
  // The last 0 to 7 bytes go into a zeroed word with their count in the top byte. For 11 bytes
  // that is one full word, then 3 bytes marked with a 3. Trailing zero bytes therefore still
  // change the hash.
  uint64_t tail = 0;
  if (i < bytes.size())
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  Mix(tail ^ (static_cast<uint64_t>(bytes.size() - i) << 56));
  Mix(bytes.size());
}

void CacheHash::Mix(uint64_t word) {
  state_ ^= word * 0x9e3779b97f4a7c15ULL;
  state_ = ((state_ << 31) | (state_ >> 33)) * 0x100000001b3ULL;
}

uint64_t CacheHash::value() const {
  // Works on a copy, so more bytes can be added after a value has been taken.
  uint64_t h = state_;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::span<const unsigned char> PayloadReader::Take(size_t n) {
  if (bytes_.size() - at_ < n)
    return {};
  const auto out = bytes_.subspan(at_, n);
  at_ += n;
  return out;
}

bool ReadCacheFile(const std::filesystem::path& path, const CacheFileKind& kind, uint64_t key,
                   uint64_t mostBytes, std::vector<unsigned char>& payload, std::string& why) {
  // Opened without blocking: a FIFO or device put in the cache folder is refused at once.
  engine::FileProblem problem;
  const std::optional<std::string> bytes =
      engine::ReadRegularFile(path, sizeof(Header) + mostBytes, problem);
  if (!bytes) {
    switch (problem.kind) {
    case engine::FileProblem::Kind::Missing:
      why = "there is none yet";
      break;
    case engine::FileProblem::Kind::TooLarge:
      why = "it is larger than any it could be";
      break;
    case engine::FileProblem::Kind::NotRegular:
    case engine::FileProblem::Kind::Failed:
      why = "it " + problem.message;
      break;
    }
    return false;
  }
  Header header{};
  if (bytes->size() < sizeof header) {
    why = "it is shorter than its header";
    return false;
  }
  std::memcpy(&header, bytes->data(), sizeof header);
  // A file written on a machine of the other byte order reads back as 0x04030201 here and is
  // refused.
  if (std::memcmp(header.magic, kind.magic.data(), sizeof header.magic) != 0 ||
      header.byteOrder != kByteOrder) {
    why = std::string("it is not a ") + kind.what + " of this game";
    return false;
  }
  if (header.version != kind.version || header.key != key) {
    why = "it was made from other inputs or by another build";
    return false;
  }
  if (header.payloadBytes > mostBytes) {
    why = "its header is damaged";
    return false;
  }
  // Cannot wrap: the size was found to be at least the header's above.
  if (bytes->size() - sizeof header != header.payloadBytes) {
    why = "it is truncated or has bytes after its end";
    return false;
  }
  // Filled before the hash is checked, so after a false result the caller must not use the
  // payload.
  payload.assign(bytes->begin() + sizeof header, bytes->end());
  if (HashOf(payload) != header.payloadHash) {
    why = "its contents are damaged";
    return false;
  }
  return true;
}

bool WriteCacheFile(const std::filesystem::path& path, const CacheFileKind& kind, uint64_t key,
                    std::span<const unsigned char> payload, std::string& error) {
  Header header{};
  std::memcpy(header.magic, kind.magic.data(), sizeof header.magic);
  header.version = kind.version;
  header.byteOrder = kByteOrder;
  header.key = key;
  header.payloadBytes = payload.size();
  header.payloadHash = HashOf(payload);

  // Header and payload are joined first because the atomic write takes the whole file at once.
  std::string bytes(sizeof header + payload.size(), '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  if (!payload.empty())
    std::memcpy(bytes.data() + sizeof header, payload.data(), payload.size());
  if (const auto failure = engine::WriteFileAtomically(path, bytes)) {
    error = *failure;
    return false;
  }
  return true;
}

} // namespace platform::gl
