#pragma once
// The preference file's format: UTF-8 JSON with a format name, a version and typed entries.
//
//   {"format": "<app>-preferences", "version": 1, "entries": {
//     "Coins": {"int": 150}, "_MUSIC": {"float": 0.20000000298023224},
//     "consent": {"text": "agreed"}, "odd": {"floatBits": "0x7fc00000"}}}
//
// The format's name is the app's own, handed in by the app: it tells a file of the app's from
// any other file that happens to be at the path, even when the file is damaged. It is written
// first, so that even the start of a file names its format.
//
// A finite float is written as the shortest decimal that reads back to the same float; NaN
// and the infinities, which JSON cannot spell, are written as their bit pattern.
//
// Reading is bounded: a file larger than kMaxPreferenceFileBytes or nested deeper than
// kMaxPreferenceFileDepth is refused as a whole. Entries are read one by one, so one bad entry
// costs only itself.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preference_store.hpp"

namespace engine {

inline constexpr int kPreferenceFileVersion = 1;
// The game keeps a handful of short entries (well under 1 KB); 4 MiB leaves room for any text a
// player could store and keeps a hostile file from costing more than a moment to read.
inline constexpr std::size_t kMaxPreferenceFileBytes = 4u << 20;
// The format needs three levels (root, entries, one entry); a little more is allowed so that a
// future version's richer entry can be dropped entry by entry instead of failing the file.
inline constexpr std::size_t kMaxPreferenceFileDepth = 16;

// An entry this build cannot read: its key, why, and its JSON exactly as the file held it.
struct DroppedPreference {
  std::string key;
  std::string reason;
  std::string json;
};

struct ParsedPreferences {
  enum class Outcome {
    Read,    // `entries` (and `dropped`) hold the file
    Invalid, // the file as a whole cannot be read: not JSON, too large, not this format
    Newer,   // a later format version, which this build must neither read nor replace
  };
  Outcome outcome = Outcome::Invalid;
  std::string error; // for Invalid and Newer: what is wrong and where
  PreferenceEntries entries;
  std::vector<DroppedPreference> dropped;
};

std::string SerializePreferences(const PreferenceEntries& entries, std::string_view format);
// A file of the format above holding `dropped` as they were read, for the side file that keeps
// entries a build could not read.
std::string SerializeDroppedPreferences(const std::vector<DroppedPreference>& dropped,
                                        std::string_view format);

ParsedPreferences ParsePreferences(std::string_view bytes, std::string_view format);

// Whether `bytes` are recognisably a preference file of `format`, whole or damaged: they name
// the format (in double quotes, as the file writes it), or they are what a crash leaves of a
// file whose blocks were never written (nothing at all, or only zero bytes). A file that is not
// recognisably one is another program's, never to be moved or replaced.
bool IsPreferenceFileOf(std::string_view bytes, std::string_view format);

} // namespace engine
