#pragma once
// The preference store: typed entries (32-bit integer, float, text) under string keys.
// Reading a key with the wrong getter gives the caller's default, like reading a missing key,
// and warns once per key. Changes stay in memory until `Save` or `Flush` persists them.
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

class PreferenceStore {
public:
  virtual ~PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  // Keys and texts must be valid UTF-8; anything else is refused with an error line.
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Persists every entry now. False when the backend could not; the entries stay in memory.
  bool Save();
  // Persists only when something changed since the last successful save. The engine calls it
  // at the end of a frame; after a failed write it waits for the next change (or `Save`)
  // before it tries again, so a broken disk costs no work per frame.
  bool Flush();
  bool IsDirty() const { return dirty_; }
  // Counts the changes of the entries: a reader that looks every frame reads again only when
  // this moved.
  std::uint64_t changeCount() const { return changes_; }

  const PreferenceEntries& Entries() const { return entries_; }

protected:
  PreferenceStore() = default;
  explicit PreferenceStore(Log& log) : log_(&log) {}

  // Writes `entries` to the backend; reports its own failures to the log.
  virtual bool Persist(const PreferenceEntries& entries) = 0;
  // Replaces the entries without marking the store dirty (for loading).
  void Load(PreferenceEntries entries) {
    entries_ = std::move(entries);
    ++changes_;
  }

private:
  template <typename T> T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, PreferenceValue value);
  bool IsValidKey(std::string_view key) const;

  PreferenceEntries entries_;
  mutable std::set<std::string, std::less<>> mismatchWarned_;
  Log* log_ = nullptr;
  std::uint64_t changes_ = 0;
  bool dirty_ = false;
  bool retryPending_ = true; // false after a failed write, until the next change
};

// Keeps everything in memory; `Save` always succeeds. For tests and for runs without a disk.
class MemoryPreferenceStore final : public PreferenceStore {
public:
  MemoryPreferenceStore() = default;
  explicit MemoryPreferenceStore(Log& log) : PreferenceStore(log) {}

  int saveCount = 0; // how many times the entries were persisted

protected:
  bool Persist(const PreferenceEntries&) override {
    ++saveCount;
    return true;
  }
};

// A float's bit pattern and back (the web toolchain's library has no std::bit_cast).
inline std::uint32_t FloatToBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

} // namespace engine
