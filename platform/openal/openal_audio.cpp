/*
 * Maps the engine's audio sources and clips onto OpenAL sources and buffers, both created on first
 * need. Play finds or makes the buffer, then the source, and starts it, unless plays are held (the
 * source is queued) or output is paused (a loop is marked to start on resume). Stop and Forget
 * also clear the queue, so a held play cannot come back after them. Buffers live until the
 * destructor, while a source goes as soon as its owner is forgotten.
 */
#include "platform/openal/openal_audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"

namespace platform::openal {

namespace {

// Scales to 16 bits: 1.0 becomes 32767, -1.0 becomes -32767 and 0.5 becomes 16384. Without the
// clamp a louder sample would overflow the narrowing cast.
std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

unsigned Upload(const std::vector<float>& samples, int rate) {
  ALuint id = 0;
  alGenBuffers(1, &id);
  const std::vector<int16_t> pcm = ToPcm(samples);
  // The size is in bytes, two per sample. OpenAL copies the data, so pcm may go out of scope
  // afterwards.
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), rate);
  return id;
}

#ifndef __EMSCRIPTEN__
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// The libraries under OpenAL print each failed device probe on stderr (ALSA's "cannot find
// card" lines, OpenAL's own "(EE)" lines): a machine without sound would greet the player
// with a screenful. The game says it in one line of its own instead, so their messages are
// turned off, unless ALSOFT_LOGLEVEL asks for OpenAL's.
void QuietDeviceProbing() {
#ifndef __EMSCRIPTEN__
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  using AlsaMessageHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetAlsaMessageHandler = int (*)(AlsaMessageHandler);
  // Kept loaded: OpenAL loads the same library and the handler must stay in place.
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    // Looked up at run time, so the program needs no link to ALSA; where the library or the
    // function is absent, nothing changes.
    if (auto set =
            reinterpret_cast<SetAlsaMessageHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&IgnoreAlsaMessage);
  }
#endif
}

} // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(engine::Log& log) {
  // Must come before the device is opened, as the probing that prints messages happens there.
  QuietDeviceProbing();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    log.Warning("audio: no sound output device; the game plays silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A context that was created but could not be made current must be destroyed before its device
  // is closed.
  if (context == nullptr || !alcMakeContextCurrent(context)) {
    if (context != nullptr)
      alcDestroyContext(context);
    alcCloseDevice(device);
    log.Warning("audio: the sound device would not start; the game plays silently");
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(log, device, context));
}

OpenAlAudio::OpenAlAudio(engine::Log& log, void* device, void* context)
    : log_(&log), device_(device), context_(context) {
  sources_.reserve(16);
  buffers_.reserve(16);
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first, and both deletions need the context current. The context is then released before it is
// destroyed, and the device closes last.
OpenAlAudio::~OpenAlAudio() {
  for (const SourceEntry& s : sources_) {
    alSourceStop(s.id);
    alDeleteSources(1, &s.id);
  }
  for (const BufferEntry& b : buffers_)
    alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

OpenAlAudio::SourceEntry* OpenAlAudio::Find(const engine::AudioSource& source) {
  for (SourceEntry& s : sources_) {
    if (s.owner == &source)
      return &s;
  }
  return nullptr;
}

// The reference points into sources_, so it holds only until the next source is added or erased.
OpenAlAudio::SourceEntry& OpenAlAudio::SourceFor(const engine::AudioSource& source) {
  if (SourceEntry* s = Find(source))
    return *s;
  ALuint id = 0;
  alGenSources(1, &id);
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE); // sounds of the interface: no position
  sources_.push_back(SourceEntry{&source, id, false});
  return sources_.back();
}

// A clip with its own samples, or with neither samples nor synthesizer, matches by identity. The
// weak pointer keeps a new clip at a dead clip's address from getting the old buffer. Synthesized
// clips match by recipe, so two different clip objects can share one buffer.
bool OpenAlAudio::Matches(const BufferEntry& b, const engine::AudioClipPtr& clip) const {
  if (!clip->samples.empty() || clip->synthesize == nullptr)
    return b.synthesize == nullptr && !b.clip.expired() && b.clip.lock() == clip;
  return b.synthesize == clip->synthesize && b.length == clip->length &&
         b.sampleRate == clip->sampleRate;
}

unsigned OpenAlAudio::BufferFor(const engine::AudioClipPtr& clip) {
  for (const BufferEntry& b : buffers_) {
    if (Matches(b, clip))
      return b.id;
  }
  // The same test as in Matches; the two must agree, or an entry stored here would not be found
  // again.
  const bool own = !clip->samples.empty() || clip->synthesize == nullptr;
  BufferEntry entry{own ? nullptr : clip->synthesize, clip->length, clip->sampleRate, {}, 0};
  if (own) {
    entry.clip = clip;
    if (clip->samples.empty())
      log_->Warning("audio: the clip '" + clip->name + "' has no samples; it plays silently");
    else
      entry.id = Upload(clip->samples, clip->sampleRate);
  } else {
    entry.id = Upload(clip->synthesize(clip->length, clip->sampleRate), clip->sampleRate);
  }
  // Entries with id 0 are stored too, so a clip without samples logs its warning once rather than
  // at every play.
  buffers_.push_back(std::move(entry));
  return buffers_.back().id;
}

void OpenAlAudio::Prepare(const std::vector<engine::AudioClipPtr>& clips) {
  for (const auto& clip : clips) {
    if (clip)
      BufferFor(clip);
  }
}

void OpenAlAudio::HoldPlays(bool hold) {
  holding_ = hold;
  if (hold)
    return;
  std::vector<engine::AudioSource*> waiting;
  // Empties the member list first, so the next hold starts with no old plays in it.
  waiting.swap(waiting_);
  for (engine::AudioSource* source : waiting)
    Play(*source);
}

void OpenAlAudio::Play(engine::AudioSource& source) {
  if (!source.clip)
    return;
  // Only the source is remembered; its clip, loop flag and volume are read at release. A repeated
  // play keeps its first place: A, B, A is released as A, B.
  if (holding_) {
    if (std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end())
      waiting_.push_back(&source);
    return;
  }
  const unsigned buffer = BufferFor(source.clip);
  SourceEntry& s = SourceFor(source);
  // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped first.
  // This also silences the previous sound when the new clip has nothing to play.
  alSourceStop(s.id);
  if (buffer == 0)
    return;
  alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(s.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s.id, AL_GAIN, source.volume());
  if (paused_) {
    // Out of focus: a loop starts when focus comes back; a one-off sound is simply missed.
    s.heldByPause = source.loop;
    return;
  }
  alSourcePlay(s.id);
}

void OpenAlAudio::Stop(engine::AudioSource& source) {
  std::erase(waiting_, &source);
  if (SourceEntry* s = Find(source)) {
    alSourceStop(s->id);
    // Otherwise the end of a pause would start the stopped sound again.
    s->heldByPause = false;
  }
}

void OpenAlAudio::SetSourceVolume(engine::AudioSource& source, float volume) {
  // Without an OpenAL source there is nothing to set; Play applies source.volume() when it makes
  // one.
  if (SourceEntry* s = Find(source))
    alSourcef(s->id, AL_GAIN, volume);
}

void OpenAlAudio::SetListenerVolume(float volume) {
  alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::SetPaused(bool paused) {
  if (paused == paused_)
    return;
  paused_ = paused;
  for (SourceEntry& s : sources_) {
    if (paused) {
      ALint state = AL_STOPPED;
      alGetSourcei(s.id, AL_SOURCE_STATE, &state);
      // Only sources playing at this moment are marked, so those already finished or stopped stay
      // silent on resume.
      if (state == AL_PLAYING) {
        alSourcePause(s.id);
        s.heldByPause = true;
      }
    } else if (s.heldByPause) {
      // Continues a paused source from where it was, and starts from the beginning a loop that was
      // first played during the pause.
      alSourcePlay(s.id);
      s.heldByPause = false;
    }
  }
}

// The entry must go with its owner, because Find compares addresses and a later AudioSource could
// be created at the same one. SourceFor keeps one entry per owner, so the search ends at the first
// match.
void OpenAlAudio::Forget(engine::AudioSource& source) {
  std::erase(waiting_, &source);
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i].owner == &source) {
      alSourceStop(sources_[i].id);
      alDeleteSources(1, &sources_[i].id);
      sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

} // namespace platform::openal
