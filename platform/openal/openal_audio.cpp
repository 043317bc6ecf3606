#include "platform/openal/openal_audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#include <dlfcn.h>
#endif

#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"

namespace platform::openal {

namespace {

#ifndef __EMSCRIPTEN__
constexpr float kMaxSourceGain = 64.0f; // a source's gain may exceed 1 up to this
#endif

#ifndef __EMSCRIPTEN__
std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}
#endif

#ifdef __EMSCRIPTEN__
// NOTE: the browser's alBufferData converts sample by sample in script (30 ms for the music, on
// top of the conversion to 16 bits here): the samples go into the buffer's audio data in one
// copy instead, given as OpenAL's own buffer keeps them (its float format when that is not so).
unsigned Upload(const std::vector<float>& samples, int rate) {
  ALuint id = 0;
  alGenBuffers(1, &id);
  const int copied = EM_ASM_INT(
      {
        var buffer = AL.buffers && AL.buffers[$0];
        var ctx = AL.currentCtx;
        if (!buffer || !ctx || !ctx.audioCtx || !('audioBuf' in buffer) || $2 <= 0)
          return 0;
        var audio = ctx.audioCtx.createBuffer(1, $2, $3);
        audio.getChannelData(0).set(HEAPF32.subarray($1 >> 2, ($1 >> 2) + $2));
        buffer.audioBuf = audio;
        buffer.frequency = $3;
        buffer.length = $2;
        buffer.bytesPerSample = 4;
        buffer.channels = 1;
        return 1;
      },
      id, samples.data(), static_cast<int>(samples.size()), rate);
  if (copied == 0)
    alBufferData(id, 0x10010 /* AL_FORMAT_MONO_FLOAT32 */, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), rate);
  return id;
}
#else
unsigned Upload(const std::vector<float>& samples, int rate) {
  ALuint id = 0;
  alGenBuffers(1, &id);
  const std::vector<int16_t> pcm = ToPcm(samples);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), rate);
  return id;
}
#endif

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
    if (auto set =
            reinterpret_cast<SetAlsaMessageHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&IgnoreAlsaMessage);
  }
#endif
}

#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no limiter of its own: between its master gain and the speakers goes
// one (a compressor at -1 dBFS, hard and quick), so a mix turned up past the level it was made
// for is held under full scale instead of clipping. Nothing changes if the page cannot.
void LimitBrowserOutput() {
  EM_ASM({
    try {
      var ctx = AL.currentCtx;
      if (!ctx || ctx.outputLimiter || !ctx.audioCtx.createDynamicsCompressor)
        return;
      var limiter = ctx.audioCtx.createDynamicsCompressor();
      limiter.threshold.value = -1;
      limiter.knee.value = 0;
      limiter.ratio.value = 20;
      limiter.attack.value = 0.002;
      limiter.release.value = 0.1;
      ctx.gain.disconnect();
      ctx.gain.connect(limiter);
      limiter.connect(ctx.audioCtx.destination);
      ctx.outputLimiter = limiter;
    } catch (e) {
    }
  });
}
#endif

} // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(engine::Log& log) {
  std::unique_ptr<OpenAlAudio> audio = Unopened(log);
  if (!audio->OpenDevice())
    return nullptr;
  return audio;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::Unopened(engine::Log& log) {
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(log));
}

bool OpenAlAudio::OpenDevice() {
  if (device_ != nullptr || failed_)
    return device_ != nullptr;
  QuietDeviceProbing();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    log_->Warning("audio: no sound output device; the game plays silently");
    GiveUp();
    return false;
  }
  // A mix turned up past the level it was made for (a game volume over its default) is held
  // under full scale by the output's limiter rather than clipped, where the device has one.
  const ALCint* attributes = nullptr;
#ifndef __EMSCRIPTEN__
  const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE)
    attributes = limited;
#endif
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || !alcMakeContextCurrent(context)) {
    if (context != nullptr)
      alcDestroyContext(context);
    alcCloseDevice(device);
    log_->Warning("audio: the sound device would not start; the game plays silently");
    GiveUp();
    return false;
  }
#ifdef __EMSCRIPTEN__
  LimitBrowserOutput();
#endif
  device_ = device;
  context_ = context;
  alListenerf(AL_GAIN, listenerGain_);
  // What was made before the device opened is handed to it now, and the plays that waited
  // for it start.
  for (BufferEntry& b : buffers_) {
    if (b.making() || !b.unsent)
      continue;
    b.unsent = false;
    if (b.synthesize == nullptr) {
      if (const auto clip = b.clip.lock(); clip && !clip->samples.empty())
        b.id = Upload(clip->samples, clip->sampleRate);
    } else if (!b.made.empty()) {
      b.id = Upload(b.made, b.sampleRate);
    }
    std::vector<float>().swap(b.made);
  }
  if (!holding_)
    PlayWaiting();
  return true;
}

void OpenAlAudio::GiveUp() {
  failed_ = true;
  waiting_.clear();
  unmade_.clear();
}

OpenAlAudio::OpenAlAudio(engine::Log& log) : log_(&log) {
  sources_.reserve(16);
  buffers_.reserve(16);
}

OpenAlAudio::~OpenAlAudio() {
  if (device_ == nullptr)
    return;
  for (const SourceEntry& s : sources_) {
    alSourceStop(s.id);
    alDeleteSources(1, &s.id);
  }
  for (const BufferEntry& b : buffers_) {
    if (b.id != 0)
      alDeleteBuffers(1, &b.id);
  }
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

OpenAlAudio::SourceEntry& OpenAlAudio::SourceFor(const engine::AudioSource& source) {
  if (SourceEntry* s = Find(source))
    return *s;
  ALuint id = 0;
  alGenSources(1, &id);
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE); // sounds of the interface: no position
#ifndef __EMSCRIPTEN__
  // A source's gain may exceed 1 (AudioSource::gain); OpenAL holds it to 1 unless told. The
  // browser's OpenAL never holds it.
  alSourcef(id, AL_MAX_GAIN, kMaxSourceGain);
#endif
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

OpenAlAudio::BufferEntry& OpenAlAudio::BufferFor(const engine::AudioClipPtr& clip, bool whole) {
  for (BufferEntry& b : buffers_) {
    if (Matches(b, clip)) {
      if (whole && b.making()) {
        while (MakeStretch(b)) {
        }
      }
      return b;
    }
  }
  const bool own = !clip->samples.empty() || clip->synthesize == nullptr;
  BufferEntry entry;
  entry.synthesize = own ? nullptr : clip->synthesize;
  entry.length = clip->length;
  entry.sampleRate = clip->sampleRate;
  if (own) {
    entry.clip = clip;
    if (clip->samples.empty())
      log_->Warning("audio: the clip '" + clip->name + "' has no samples; it plays silently");
    else if (device_ != nullptr)
      entry.id = Upload(clip->samples, clip->sampleRate);
    else
      entry.unsent = true;
  } else if (clip->synthesizeStretch != nullptr && !whole) {
    entry.stretch = clip->synthesizeStretch;
    entry.made.assign(
        static_cast<size_t>(std::max(0.0f, clip->length) * static_cast<float>(clip->sampleRate)),
        0.0f);
  } else {
    Keep(entry, clip->synthesize(clip->length, clip->sampleRate));
  }
  buffers_.push_back(std::move(entry));
  return buffers_.back();
}

// Makes the next stretch of a clip being made; once it is whole, it becomes its buffer. True
// while there is more to make.
bool OpenAlAudio::MakeStretch(BufferEntry& b) {
  constexpr size_t kStretch = 2048; // samples: a fraction of a millisecond's work
  const size_t count = std::min(kStretch, b.made.size() - b.next);
  b.stretch(b.length, b.sampleRate, b.next, std::span(b.made).subspan(b.next, count));
  b.next += count;
  if (b.next < b.made.size())
    return true;
  b.stretch = nullptr;
  Keep(b, std::move(b.made));
  return false;
}

void OpenAlAudio::Keep(BufferEntry& b, std::vector<float> samples) {
  if (device_ == nullptr) {
    b.made = std::move(samples); // sent once the device opens
    b.unsent = true;
    return;
  }
  b.id = samples.empty() ? 0 : Upload(samples, b.sampleRate);
  std::vector<float>().swap(b.made);
}

void OpenAlAudio::PlayWaiting() {
  std::vector<engine::AudioSource*> waiting;
  waiting.swap(waiting_);
  for (engine::AudioSource* source : waiting)
    Play(*source);
}

bool OpenAlAudio::MakeSounds(double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<double>(budgetSeconds);
  bool finished = false;
  bool more = false;
  // At least one stretch a call, however short the budget: the clip is always on its way.
  bool spent = false;
  for (BufferEntry& b : buffers_) {
    while (b.making()) {
      if (spent) {
        more = true;
        break;
      }
      finished |= !MakeStretch(b);
      spent = std::chrono::steady_clock::now() - start >= budget;
    }
  }
  if (finished) {
    std::vector<engine::AudioSource*> waiting;
    waiting.swap(unmade_);
    for (engine::AudioSource* source : waiting)
      Play(*source); // waits again if its clip is still being made
  }
  return more;
}

void OpenAlAudio::Prepare(const std::vector<engine::AudioClipPtr>& clips) {
  for (const auto& clip : clips) {
    if (clip)
      BufferFor(clip, /*whole=*/true);
  }
}

void OpenAlAudio::HoldPlays(bool hold) {
  holding_ = hold;
  if (!hold && device_ != nullptr)
    PlayWaiting();
}

void OpenAlAudio::Play(engine::AudioSource& source) {
  if (!source.clip || failed_)
    return;
  if (holding_ || device_ == nullptr) {
    // Before the device opens, its sound is made (or begun) all the same: it is ready then.
    if (!holding_)
      BufferFor(source.clip);
    if (std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end())
      waiting_.push_back(&source);
    return;
  }
  const BufferEntry& made = BufferFor(source.clip);
  const bool making = made.making();
  const unsigned buffer = made.id;
  SourceEntry& s = SourceFor(source);
  alSourceStop(s.id);
  if (making) {
    if (std::find(unmade_.begin(), unmade_.end(), &source) == unmade_.end())
      unmade_.push_back(&source);
    return;
  }
  if (buffer == 0)
    return;
  alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(s.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s.id, AL_GAIN, source.level());
  if (paused_) {
    // Out of focus: a loop starts when focus comes back; a one-off sound is simply missed.
    s.heldByPause = source.loop;
    return;
  }
  alSourcePlay(s.id);
}

void OpenAlAudio::Stop(engine::AudioSource& source) {
  std::erase(waiting_, &source);
  std::erase(unmade_, &source);
  if (SourceEntry* s = Find(source)) {
    alSourceStop(s->id);
    s->heldByPause = false;
  }
}

void OpenAlAudio::SetSourceVolume(engine::AudioSource& source, float level) {
  if (SourceEntry* s = Find(source))
    alSourcef(s->id, AL_GAIN, level);
}

void OpenAlAudio::SetListenerVolume(float volume) {
  listenerGain_ = std::clamp(volume, 0.0f, 1.0f);
  if (device_ != nullptr)
    alListenerf(AL_GAIN, listenerGain_);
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

void OpenAlAudio::Forget(engine::AudioSource& source) {
  std::erase(waiting_, &source);
  std::erase(unmade_, &source);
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
