#pragma once
// The engine's sound output on OpenAL: one OpenAL source per AudioSource, one buffer per clip.
// A clip's samples are its own or made by its synthesizer, once, and shared by every clip of the
// same synthesizer, length and rate. A clip that can be made a stretch at a time (the music) is
// made so, a few milliseconds a frame (MakeSounds), and its plays wait until it is whole: a
// frame is never held up long enough to stutter, nor a browser's page to seem stuck. The
// listener volume is OpenAL's listener gain; pausing (the window out of focus) holds every
// playing source where it is.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"

namespace engine {
class Log;
}

namespace platform::openal {

class OpenAlAudio : public engine::AudioBackend {
public:
  // The default output device, or null (logged) when there is none.
  static std::unique_ptr<OpenAlAudio> Open(engine::Log& log);
  // One whose device opens later (OpenDevice): until then every play waits and its sound is
  // made all the same. A browser starts no sound before the player's first tap or key, and
  // making its audio context costs a page 75-230 ms: it opens the device after that gesture.
  static std::unique_ptr<OpenAlAudio> Unopened(engine::Log& log);
  // Opens the default output device, hands it what was made so far and starts the plays that
  // waited (unless held). False, logged, when there is none: the game then plays silently, and
  // plays are no longer kept.
  bool OpenDevice();
  bool deviceOpen() const { return device_ != nullptr; }
  ~OpenAlAudio() override;

  void Play(engine::AudioSource& source) override;
  void Stop(engine::AudioSource& source) override;
  void SetSourceVolume(engine::AudioSource& source, float volume) override;
  void SetListenerVolume(float volume) override;
  void SetPaused(bool paused) override;
  void Forget(engine::AudioSource& source) override;

  // While held, plays wait, and their sounds are not synthesized yet; the release plays, in
  // order, those not stopped or forgotten meanwhile. The browser holds them over its first
  // frame, which would otherwise wait for the first music to be synthesized (and a browser
  // starts no sound before the player's first tap anyway).
  void HoldPlays(bool hold);
  // Makes the buffers of these clips now, so the first play does not wait for them.
  void Prepare(const std::vector<engine::AudioClipPtr>& clips);
  // Goes on making the clips made a stretch at a time for about `budgetSeconds` (once a frame);
  // the plays that waited for a clip finished now start. True while some clip is still unmade.
  bool MakeSounds(double budgetSeconds);
  size_t bufferCount() const { return buffers_.size(); }

private:
  explicit OpenAlAudio(engine::Log& log);
  struct SourceEntry {
    const engine::AudioSource* owner;
    unsigned id;
    bool heldByPause;
  };
  struct BufferEntry {
    engine::SoundSynthesizer synthesize = nullptr; // made by it, at this length and rate
    float length = 0.0f;
    int sampleRate = 0;
    std::weak_ptr<const engine::AudioClip> clip; // a clip with samples of its own
    unsigned id = 0;                             // 0: the clip has nothing to play (yet)
    // A clip being made a stretch at a time: its samples so far, and the next one to make.
    engine::SoundStretchSynthesizer stretch = nullptr;
    std::vector<float> made;
    size_t next = 0;
    bool unsent = false; // made before the device opened: `made` (or the clip's) goes to it then
    bool making() const { return stretch != nullptr; }
  };
  bool Matches(const BufferEntry& b, const engine::AudioClipPtr& clip) const;
  SourceEntry* Find(const engine::AudioSource& source);
  SourceEntry& SourceFor(const engine::AudioSource& source);
  // The clip's buffer, made now unless it is made a stretch at a time (`whole`: made now too).
  BufferEntry& BufferFor(const engine::AudioClipPtr& clip, bool whole = false);
  bool MakeStretch(BufferEntry& b);
  // The clip's whole sound: its buffer, or kept for the device while there is none yet.
  void Keep(BufferEntry& b, std::vector<float> samples);
  void PlayWaiting();
  void GiveUp();

  engine::Log* log_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool failed_ = false; // the device would not open: plays are dropped
  float listenerGain_ = 1.0f;
  bool paused_ = false;
  bool holding_ = false;
  std::vector<engine::AudioSource*> waiting_; // plays held back
  std::vector<engine::AudioSource*> unmade_;  // plays waiting for their clip to be made
  std::vector<SourceEntry> sources_;
  std::vector<BufferEntry> buffers_;
};

} // namespace platform::openal
