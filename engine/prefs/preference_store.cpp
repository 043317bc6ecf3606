/*
 * Holds typed entries in a map and tracks whether they differ from what was last persisted. The
 * typed getters share one lookup and the setters end in Set, which refuses bad keys and ignores
 * writes that change nothing. A real change marks the store dirty, allows a new write attempt and
 * moves the change count; Save, or Flush when something is pending, then hands the whole map to
 * the derived class's Persist.
 */
#include "engine/prefs/preference_store.hpp"

#include "engine/data/utf8.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

template <typename T> constexpr const char* TypeName() {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return "an integer";
  if constexpr (std::is_same_v<T, float>)
    return "a float";
  return "a text";
}

const char* TypeName(const PreferenceValue& value) {
  return std::visit([](const auto& v) { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

// Floats compare by their bits so that writing -0 over 0, or the same NaN, is judged exactly.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
  // A change of type counts as a change of value, so storing the float 1 over the integer 1
  // replaces the entry.
  if (a.index() != b.index())
    return false;
  if (const float* fa = std::get_if<float>(&a))
    return FloatToBits(*fa) == FloatToBits(std::get<float>(b));
  return a == b;
}

} // namespace

template <typename T> T PreferenceStore::Get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end())
    return defaultValue;
  if (const T* value = std::get_if<T>(&it->second))
    return *value;
  // emplace reports true only for a key not yet in the set, which is what limits the warning to
  // one per key. Without a log the key is not recorded at all.
  if (log_ && mismatchWarned_.emplace(key).second) {
    log_->Warning("preferences: \"" + std::string(key) + "\" holds " + TypeName(it->second) +
                  ", not " + TypeName<T>() + "; using the default");
  }
  return defaultValue;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return Get(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get(key, std::string(defaultValue));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(value)) {
    if (log_)
      log_->Error("preferences: text for \"" + std::string(key) +
                  "\" is not valid UTF-8; not stored");
    return;
  }
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return entries_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end())
    return;
  entries_.erase(it);
  // Forgetting the key lets a later entry of the wrong type under the same name warn again.
  mismatchWarned_.erase(std::string(key));
  dirty_ = retryPending_ = true;
  ++changes_;
}

void PreferenceStore::DeleteAll() {
  if (entries_.empty())
    return;
  entries_.clear();
  mismatchWarned_.clear();
  dirty_ = retryPending_ = true;
  ++changes_;
}

bool PreferenceStore::Save() {
  const bool saved = Persist(entries_);
  dirty_ = !saved;
  // After a failure the store stays dirty but Flush gives up early; the next change sets this flag
  // again, while a direct Save ignores it.
  retryPending_ = saved;
  return saved;
}

bool PreferenceStore::Flush() {
  if (!dirty_)
    return true;
  if (!retryPending_)
    return false;
  return Save();
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  if (!IsValidKey(key))
    return;
  auto it = entries_.find(key);
  // Returning before the flags are touched means that setting the same value every frame causes no
  // write and leaves the change count alone.
  if (it != entries_.end() && SameValue(it->second, value))
    return;
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
    mismatchWarned_.erase(std::string(key));
  }
  dirty_ = retryPending_ = true;
  ++changes_;
}

bool PreferenceStore::IsValidKey(std::string_view key) const {
  const char* problem = key.empty()         ? "is empty"
                        : !IsValidUtf8(key) ? "is not valid UTF-8"
                                            : nullptr;
  if (problem && log_)
    log_->Error(std::string("preferences: a key ") + problem + "; not stored");
  return problem == nullptr;
}

} // namespace engine
