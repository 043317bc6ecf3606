#pragma once
// The engine's sound output: the global listener volume and a backend that plays sources.
// The headless backend records what played, for tests and transcripts.
#include <string>
#include <vector>

namespace engine {

class AudioSource;

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  // `level`: the source's volume times its gain (AudioSource::level).
  virtual void SetSourceVolume(AudioSource& source, float level) = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void Forget(AudioSource& source) = 0;
};

struct PlayedSound {
  std::string clip;
  std::string source;
  double time; // unscaled seconds
};

class AudioSystem {
public:
  AudioSystem() { played_.reserve(256); }
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  AudioBackend* backend() const { return backend_; }
  // Pauses all output while the window is out of focus; sources keep their state.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // A record of every play, newest last.
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  void Record(PlayedSound s) { played_.push_back(std::move(s)); }

private:
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  AudioBackend* backend_ = nullptr;
  std::vector<PlayedSound> played_;
};

} // namespace engine
