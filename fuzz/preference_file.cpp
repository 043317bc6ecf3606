// The preference file reader: any bytes are refused or read, never a crash or a hang, and what
// is read writes back to a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/preference_file.hpp"
#include "game/preference_keys.hpp"

namespace {

bool SameEntries(const engine::PreferenceEntries& a, const engine::PreferenceEntries& b) {
  if (a.size() != b.size())
    return false;
  for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k) {
    if (i->first != k->first || i->second.index() != k->second.index())
      return false;
    if (const float* f = std::get_if<float>(&i->second)) {
      if (engine::FloatToBits(*f) != engine::FloatToBits(std::get<float>(k->second)))
        return false;
    } else if (i->second != k->second) {
      return false;
    }
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::ParsedPreferences parsed = engine::ParsePreferences(bytes, game::kPreferenceFormat);
  if (parsed.outcome != engine::ParsedPreferences::Outcome::Read)
    return 0;
  const engine::ParsedPreferences again = engine::ParsePreferences(
      engine::SerializePreferences(parsed.entries, game::kPreferenceFormat),
      game::kPreferenceFormat);
  if (again.outcome != engine::ParsedPreferences::Outcome::Read || !again.dropped.empty() ||
      !SameEntries(parsed.entries, again.entries))
    std::abort(); // what was read does not survive a save
  if (!parsed.dropped.empty()) {
    const engine::ParsedPreferences side = engine::ParsePreferences(
        engine::SerializeDroppedPreferences(parsed.dropped, game::kPreferenceFormat),
        game::kPreferenceFormat);
    if (side.outcome != engine::ParsedPreferences::Outcome::Read ||
        side.dropped.size() != parsed.dropped.size())
      std::abort(); // the side file lost a dropped entry
  }
  return 0;
}
