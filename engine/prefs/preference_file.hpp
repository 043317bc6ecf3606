#pragma once
// The preference file's format: UTF-8 JSON with a format name, a version and typed entries.
//
//   {"format": "tavlon-preferences", "version": 1, "entries": {
//     "Coins": {"int": 150}, "_MUSIC": {"float": 0.20000000298023224},
//     "consent": {"text": "agreed"}, "odd": {"floatBits": "0x7fc00000"}}}
//
// A finite float is written as the shortest decimal that reads back to the same float; NaN
// and the infinities, which JSON cannot spell, are written as their bit pattern.
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.hpp"

namespace engine {

inline constexpr int kPreferenceFileVersion = 1;

std::string SerializePreferences(const PreferenceEntries& entries);

// The entries of a preference file, or nullopt with `error` saying what is wrong and where.
std::optional<PreferenceEntries> ParsePreferences(std::string_view bytes, std::string& error);

} // namespace engine
