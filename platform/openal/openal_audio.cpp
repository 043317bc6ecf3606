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
  QuietDeviceProbing();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    log.Warning("audio: no sound output device; the game plays silently");
    return nullptr;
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
    log.Warning("audio: the sound device would not start; the game plays silently");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  LimitBrowserOutput();
#endif
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(log, device, context));
}

OpenAlAudio::OpenAlAudio(engine::Log& log, void* device, void* context)
    : log_(&log), device_(device), context_(context) {
  sources_.reserve(16);
  buffers_.reserve(16);
}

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
    else
      entry.id = Upload(clip->samples, clip->sampleRate);
  } else if (clip->synthesizeStretch != nullptr && !whole) {
    entry.stretch = clip->synthesizeStretch;
    entry.made.assign(
        static_cast<size_t>(std::max(0.0f, clip->length) * static_cast<float>(clip->sampleRate)),
        0.0f);
  } else {
    entry.id = Upload(clip->synthesize(clip->length, clip->sampleRate), clip->sampleRate);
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
  b.id = b.made.empty() ? 0 : Upload(b.made, b.sampleRate);
  b.stretch = nullptr;
  std::vector<float>().swap(b.made);
  return false;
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
  if (hold)
    return;
  std::vector<engine::AudioSource*> waiting;
  waiting.swap(waiting_);
  for (engine::AudioSource* source : waiting)
    Play(*source);
}

void OpenAlAudio::Play(engine::AudioSource& source) {
  if (!source.clip)
    return;
  if (holding_) {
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
      if (state == AL_PLAYING) {
        alSourcePause(s.id);
        s.heldByPause = true;
      }
    } else if (s.heldByPause) {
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
