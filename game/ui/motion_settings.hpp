#pragma once
// The player's two comfort settings, kept in the preference store: "Reduce motion" turns the
// camera shakes and the bursts down, and "Vibration" lets a roll and a penalty buzz the device
// where it has a motor (the browser on a phone). Both are on/off switches stored as 0 or 1.
#include "engine/core/engine.hpp"
#include "engine/prefs/preference_store.hpp"

namespace game {

enum class MotionSetting { ReduceMotion, Vibration };

// Whether the setting is on: Reduce motion starts off, Vibration on.
bool IsOn(const engine::PreferenceStore& prefs, MotionSetting setting);
void SetOn(engine::PreferenceStore& prefs, MotionSetting setting, bool on);

inline bool IsMotionReduced(const engine::PreferenceStore& prefs) {
  return IsOn(prefs, MotionSetting::ReduceMotion);
}

// How long the device buzzes for a roll and for a penalty.
inline constexpr float kRollBuzzSeconds = 0.025f;
inline constexpr float kPenaltyBuzzSeconds = 0.12f;

// A vibration of the device, unless the player turned Vibration off.
void Buzz(engine::Engine& engine, float seconds);

// "Reduce motion: Off"
const char* SettingName(MotionSetting setting);

} // namespace game
