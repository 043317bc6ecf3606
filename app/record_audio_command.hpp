#pragma once
// `tavlon --record-audio FILE.wav --after SECONDS [--bot polite|no-help|chaos] [--seed N]
//         [--scene NAME] [--level N] [--size WxH] [--assets DIR] [--prefs PATH]
//         [--safe-area LEFT,TOP,RIGHT,BOTTOM]`
// writes what the game sounds like over its first SECONDS of game time: the headless mixer
// hears every sound the game plays, at the volumes stored in the preference store (a fresh one
// in memory unless --prefs names a file), and the mix goes to FILE.wav (mono, 44100 Hz, 32-bit
// float, so anything over full scale stays visible). The game runs as for --screenshot: --bot
// plays from "splash" printing its transcript, otherwise the scene (default "splash", --level N
// for "GamePlay") is loaded and left to run. No window or sound device is needed.
#include <iosfwd>

#include "app/screenshot_command.hpp"

namespace app {

inline constexpr int kRecordedSampleRate = 44100;

inline constexpr CaptureCommand kRecordAudioCommand{
    "--record-audio",
    "WAV",
    "FILE.wav",
    "the path of the WAV file to write",
    "writes what the game sounds like for SECONDS, at the stored volumes, as a WAV",
    "Records the game's sound headless, as the speakers would play it: the scene (or the "
    "bot's game with --bot) for SECONDS of simulated time."};

// Whether the command line asks for a recording (it holds "--record-audio").
bool IsRecordAudioCommand(int argc, const char* const* argv);

// Parses and runs; 0 when the file was written, 1 when it could not be, 2 for a bad command line.
int RunRecordAudioCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace app
