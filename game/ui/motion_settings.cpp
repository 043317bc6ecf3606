/*
 * Both settings are read and written through one table of key and default, so the two directions
 * cannot use different keys.
 */
#include "game/ui/motion_settings.hpp"

#include "engine/input/haptics.hpp"
#include "game/preference_keys.hpp"

namespace game {

namespace {

struct Entry {
  const char* key;
  bool onWhenAbsent;
};

// Anything but ReduceMotion falls to the vibration entry, so a new setting needs its own case here
// and in SettingName.
Entry EntryOf(MotionSetting setting) {
  return setting == MotionSetting::ReduceMotion ? Entry{prefkey::kReduceMotion, false}
                                                : Entry{prefkey::kVibration, true};
}

} // namespace

bool IsOn(const engine::PreferenceStore& prefs, MotionSetting setting) {
  const Entry e = EntryOf(setting);
  // The default counts only while the key is absent: a stored 0 keeps Vibration off.
  return prefs.GetInt(e.key, e.onWhenAbsent ? 1 : 0) != 0;
}

void SetOn(engine::PreferenceStore& prefs, MotionSetting setting, bool on) {
  prefs.SetInt(EntryOf(setting).key, on ? 1 : 0);
}

void Buzz(engine::Engine& engine, float seconds) {
  if (IsOn(engine.prefs(), MotionSetting::Vibration))
    engine.haptics.Vibrate(seconds);
}

const char* SettingName(MotionSetting setting) {
  return setting == MotionSetting::ReduceMotion ? "Reduce motion" : "Vibration";
}

} // namespace game
