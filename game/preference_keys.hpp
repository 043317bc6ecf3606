#pragma once
// The names under which the game keeps its state in the preference store. They are the saved
// file's format: a renamed key loses what players have stored under the old one.

namespace game {

// The game's name for its files, handed to the engine: its folder under the player's data and
// cache folders, and the format its preference file names, by which a file of the game's (even a
// damaged one) is told from any other file at its path.
inline constexpr const char* kFilesFolder = "tavlon";
inline constexpr const char* kPreferenceFormat = "tavlon-preferences";

} // namespace game

namespace game::prefkey {

inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kStars = "Stars";
inline constexpr const char* kStartingLevel = "STARTING_LEVEL"; // the level a new game opens
inline constexpr const char* kLastLevel = "LAST_LEVEL";         // the furthest level reached
inline constexpr const char* kGameVolume = "_GAMEVOLUME";
inline constexpr const char* kMusic = "_MUSIC";
inline constexpr const char* kReduceMotion = "_REDUCE_MOTION"; // 1: shakes and bursts turned down
inline constexpr const char* kVibration = "_VIBRATION";        // 0: no vibration on the device
inline constexpr const char* kConsent = "consent";
inline constexpr const char* kConsentAgreed = "agreed"; // the value kept under kConsent

} // namespace game::prefkey
