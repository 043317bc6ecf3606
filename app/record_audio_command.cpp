/*
 * Runs the game headless with a mixer as its audio backend, then writes the mix of that span of
 * game time as a WAV file. The options and the target file are checked before the engine is built.
 * The mixer is plugged in after PrepareCapture but before a scene loads or the bot plays, so it is
 * there for their first sounds. The mix is requested once, when the run has ended.
 */
#include "app/record_audio_command.hpp"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string_view>
#include <variant>

#include "app/command_line.hpp"
#include "app/headless_run.hpp"
#include "app/run_files.hpp"
#include "app/screenshot_command.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/mixing_audio.hpp"
#include "platform/headless/wav_file.hpp"

namespace app {

namespace {

// The mixer hears the game from the first call on; the game's objects may outlive it only
// unplugged.
class Recording {
public:
  // The listener volume is set again to its present value once the mixer is plugged in, because it
  // was last set before this backend was there.
  explicit Recording(engine::Engine& engine) : engine_(engine), mixer_(engine.time) {
    engine.audio.SetBackend(&mixer_);
    engine.audio.SetListenerVolume(engine.audio.listenerVolume());
  }
  // The body runs before `mixer_` is destroyed, so the audio system never holds a pointer to a
  // dead backend.
  ~Recording() { engine_.audio.SetBackend(nullptr); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // The filter accepts every source, so none is left out of the mix.
  std::vector<float> Mix(double from, double to) const {
    return mixer_.Mix(from, to, kRecordedSampleRate,
                      [](const engine::AudioSource&) { return true; });
  }

private:
  engine::Engine& engine_;
  platform::MixingAudio mixer_;
};

} // namespace

bool IsRecordAudioCommand(int argc, const char* const* argv) {
  // The flag may stand at any position after the program name, so other options can come before
  // it.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == kRecordAudioCommand.flag)
      return true;
  }
  return false;
}

int RunRecordAudioCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // With an argc of 0 the min makes the range empty instead of starting it past its end.
  if (AsksForHelp(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc))) {
    out << CaptureHelp(kRecordAudioCommand);
    return 0;
  }
  auto parsed = ParseScreenshotOptions(argc, argv, kRecordAudioCommand);
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    err << "tavlon: " << error->message << '\n'
        << "usage: tavlon --record-audio FILE.wav --after SECONDS [options]   (--help: every "
           "option)\n";
    return 2;
  }
  const ScreenshotOptions& o = std::get<ScreenshotOptions>(parsed);
  // The sound goes only to a regular file: a FIFO or device there is refused before any work.
  if (const std::string kind = engine::NotARegularFile(o.file); !kind.empty()) {
    err << "tavlon: " << engine::QuotedForLog(o.file.string(), 4096) << " is " << kind
        << ", not a regular file; it is left as it is\n";
    return kPreferenceFileExitCode;
  }
  engine::Engine engine(CaptureConfig(o));
  engine.log.SetEchoToStderr(false);
  if (const int problem = PrepareCapture(engine, o, err); problem != 0)
    return problem;

  // Declared after `engine`, so it is destroyed first, while the audio system it unplugs from
  // still exists.
  Recording recording(engine);
  const double start = engine.time.unscaledTime;
  if (o.bot != ScreenshotOptions::Bot::None) {
    PlayUntil(engine, o, out);
  } else {
    engine.LoadSceneNow(o.scene);
    // The small tolerance keeps rounding in the summed frame times from adding a frame. The last
    // step may run past the end, but the mix below stops at exactly `start + o.afterSeconds`.
    while (engine.time.unscaledTime - start < o.afterSeconds - 1e-9)
      engine.Step(platform::HeadlessPlatform::kFrameTime);
  }
  std::string error;
  if (!platform::WriteWavFile(o.file, recording.Mix(start, start + o.afterSeconds),
                              kRecordedSampleRate, error)) {
    err << "tavlon: " << error << '\n';
    return 1;
  }
  out << "tavlon: wrote " << engine::QuotedForLog(o.file.string(), 4096) << " (" << o.afterSeconds
      << " s of "
      << (o.bot == ScreenshotOptions::Bot::None ? "scene " + o.scene : std::string("play"))
      << " at the stored volumes)\n";
  return 0;
}

} // namespace app
