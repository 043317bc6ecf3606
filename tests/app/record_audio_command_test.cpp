// `tavlon --record-audio` as a player's machine would run it: the game's sound at the volumes
// the preference file holds, written as a WAV that anyone can measure.
#include "app/record_audio_command.hpp"
#include "app/run_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/prefs/file_preference_store.hpp"
#include "game/preference_keys.hpp"
#include "platform/headless/wav_file.hpp"
#include "tests/engine/prefs/temp_folder.hpp"
#include "tests/support/test_assets.hpp"

namespace {

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

// Runs the command in process with the program's name put first. The argument pointers are taken
// after the insertion, since it may move the strings.
CommandRun Record(std::vector<std::string> args) {
  args.insert(args.begin(), "tavlon");
  std::vector<const char*> argv;
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int code = app::RunRecordAudioCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// Checks with EXPECT because ASSERT returns without a value and cannot be used in a function that
// returns one. After a failed read the test goes on, so callers check the size before they index.
std::vector<float> ReadBack(const std::filesystem::path& file) {
  std::vector<float> samples;
  int rate = 0;
  std::string error;
  EXPECT_TRUE(platform::ReadWavFile(file, samples, rate, error)) << error;
  EXPECT_EQ(rate, app::kRecordedSampleRate);
  return samples;
}

// The largest distance from zero; 0 for an empty recording.
float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s)
    peak = std::max(peak, std::abs(v));
  return peak;
}

// The store lives only within this call, so it is gone before the command opens the same file.
// Music stays at 0.2 each time, leaving the game volume as the one thing that differs between two
// recordings.
void StoreGameVolume(const std::filesystem::path& prefs, float volume) {
  engine::Log log;
  log.SetEchoToStderr(false);
  engine::FilePreferenceStore store(prefs, log, app::GamePreferenceFile());
  store.SetFloat(game::prefkey::kGameVolume, volume);
  store.SetFloat(game::prefkey::kMusic, 0.2f);
}

TEST(RecordAudio, ALevelSoundsAtTheStoredGameVolumeForTheSecondsAsked) {
  engine::TempFolder folder;
  const auto prefs = folder.path() / "preferences.json";
  const auto wav = folder.path() / "level.wav";
  const std::vector<std::string> args = {
      "--record-audio", wav.string(),   "--after",  "3",
      "--scene",        "GamePlay",     "--level",  "1",
      "--prefs",        prefs.string(), "--assets", testing_support::kAssetsDir};
  StoreGameVolume(prefs, 0.5f);
  // Both recordings use the same arguments and the same WAV path, so the first has to be read back
  // before the second replaces it.
  CommandRun run = Record(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("wrote"), std::string::npos) << run.out;
  const std::vector<float> full = ReadBack(wav);
  ASSERT_EQ(full.size(), static_cast<size_t>(3 * app::kRecordedSampleRate));
  // Silence would pass the comparison below, since half of nothing is nothing.
  ASSERT_GT(Peak(full), 1e-3f) << "the level's music is not in the recording";

  StoreGameVolume(prefs, 0.25f); // half the game volume: every sample at half
  run = Record(args);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<float> half = ReadBack(wav);
  // The loop indexes half by the length of full, so unequal lengths must stop the test.
  ASSERT_EQ(half.size(), full.size());
  // Samples 0, 997, 1994 and so on stand for the whole. The tolerance is far below one 16-bit
  // step, about 3e-5, so values rounded to 16 bits would not reliably pass.
  for (size_t i = 0; i < full.size(); i += 997)
    ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << "sample " << i;
}

TEST(RecordAudio, ABadCommandLineOrAnUnwritableFileSaysWhatIsWrong) {
  engine::TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Code 2 is for a command line that is refused. The last case has a valid one and fails with 1,
  // because the WAV file's folder does not exist.
  const std::vector<Case> cases = {
      {{"--record-audio", (folder.path() / "a.wav").string()}, 2, "--record-audio needs --after"},
      {{"--record-audio"}, 2, "--record-audio needs the path of the WAV file"},
      {{"--record-audio", "a.wav", "--after", "1", "--bot", "greedy"}, 2, "--bot takes polite"},
      {{"--record-audio", "a.wav", "--after", "1", "--volume", "2"},
       2,
       "unknown argument \"--volume\" for --record-audio"},
      {{"--record-audio", (folder.path() / "no-such-folder" / "a.wav").string(), "--after", "0.5",
        "--assets", testing_support::kAssetsDir},
       1,
       "cannot write the sound file"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Record(c.args);
    EXPECT_EQ(run.code, c.code) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

} // namespace
