/*
 * Records plays as voices with a start and an end, and volumes as timed changes, all stamped with
 * the clock's unscaled time; no sound is computed until Mix replays that record for a stretch of
 * time. Play, Stop and Forget close a source's open voices, while finished ones stay in the list,
 * so an earlier stretch can still be mixed. Clips are turned into samples once and shared by their
 * voices.
 */
#include "platform/headless/mixing_audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"

namespace platform {

// Returns the clip's samples, made at the first call and cached by the clip's address. A clip's
// own samples win over its synthesize function; with neither, the result is empty and Mix skips
// the voice.
std::shared_ptr<const std::vector<float>> MixingAudio::SamplesOf(const engine::AudioClipPtr& clip) {
  if (auto it = made_.find(clip.get()); it != made_.end())
    return it->second;
  std::vector<float> samples = clip->samples;
  if (samples.empty() && clip->synthesize)
    samples = clip->synthesize(clip->length, clip->sampleRate);
  for (float& s : samples)
    s = std::clamp(s, -1.0f, 1.0f); // as the output's 16-bit buffers hold them
  auto shared = std::make_shared<const std::vector<float>>(std::move(samples));
  made_[clip.get()] = shared;
  keptClips_.push_back(clip);
  return shared;
}

void MixingAudio::EndVoicesOf(const engine::AudioSource& source, double time) {
  for (Voice& v : voices_) {
    // A voice that ended earlier keeps its end, so a late Stop cannot lengthen it.
    if (v.source == &source && v.end > time)
      v.end = time;
  }
}

void MixingAudio::Play(engine::AudioSource& source) {
  const double now = clock_->unscaledTime;
  EndVoicesOf(source, now);
  if (!source.clip)
    return;
  // The level at the start is recorded too, so the voice doesn't begin at the source's previous
  // volume.
  sourceVolumes_[&source].push_back({now, source.level()});
  voices_.push_back(Voice{&source, SamplesOf(source.clip), source.clip->sampleRate, source.loop,
                          now, std::numeric_limits<double>::infinity()});
}

void MixingAudio::Stop(engine::AudioSource& source) {
  EndVoicesOf(source, clock_->unscaledTime);
}

void MixingAudio::SetSourceVolume(engine::AudioSource& source, float volume) {
  sourceVolumes_[&source].push_back({clock_->unscaledTime, volume});
}

void MixingAudio::SetListenerVolume(float volume) {
  listener_.push_back({clock_->unscaledTime, std::clamp(volume, 0.0f, 1.0f)});
}

void MixingAudio::Forget(engine::AudioSource& source) {
  EndVoicesOf(source, clock_->unscaledTime);
  // A later source may be made at the same address: its volumes start afresh.
  if (auto it = sourceVolumes_.find(&source); it != sourceVolumes_.end())
    it->second.push_back({clock_->unscaledTime, 1.0f});
}

// Between two samples the output interpolates, as OpenAL does when a clip's rate is not the
// device's; a loop's last sample leads to its first.
float MixingAudio::SampleAt(const Voice& v, double at) {
  const std::vector<float>& s = *v.samples;
  const size_t n = s.size();
  // Wraps the position into the clip: with 100 samples, 250.5 becomes 50.5.
  if (v.loop)
    at = std::fmod(at, static_cast<double>(n));
  const auto k = std::min(static_cast<size_t>(at), n - 1);
  const auto frac = static_cast<float>(at - static_cast<double>(k));
  size_t next = k + 1;
  if (next >= n)
    next = v.loop ? 0 : k;
  return s[k] + frac * (s[next] - s[k]);
}

// Relies on the changes being in time order, which holds as they are appended at the clock's
// current time. Of several at one instant the last wins; before the first, `initial` holds.
float MixingAudio::ValueAt(const std::vector<Change>& changes, double time, float initial) {
  float value = initial;
  for (const Change& c : changes) {
    if (c.time > time)
      break;
    value = c.value;
  }
  return value;
}

std::vector<float>
MixingAudio::Mix(double from, double to, int sampleRate,
                 const std::function<bool(const engine::AudioSource&)>& include) const {
  const auto count = static_cast<size_t>(std::max(0.0, to - from) * sampleRate);
  std::vector<float> out(count, 0.0f);
  for (const Voice& v : voices_) {
    // SampleAt needs at least one sample, as its n - 1 would wrap round on an empty clip.
    if (!include(*v.source) || v.samples->empty())
      continue;
    const auto found = sourceVolumes_.find(v.source);
    const std::vector<Change> none;
    const std::vector<Change>& volumes = found != sourceVolumes_.end() ? found->second : none;
    const double length = static_cast<double>(v.samples->size()) / v.sampleRate;
    const double voiceEnd = v.loop ? v.end : std::min(v.end, v.start + length);
    // The range is rounded outwards and the exact test is left to the loop: at 10 samples a second
    // from 1.0, a voice starting at 1.25 gives first = 2, and t = 1.2 is then skipped.
    const auto first = static_cast<size_t>(
        std::clamp((v.start - from) * sampleRate, 0.0, static_cast<double>(count)));
    const auto last = static_cast<size_t>(
        std::clamp(std::ceil((voiceEnd - from) * sampleRate), 0.0, static_cast<double>(count)));
    for (size_t i = first; i < last; ++i) {
      const double t = from + static_cast<double>(i) / sampleRate;
      if (t < v.start || t >= voiceEnd)
        continue;
      const float gain = ValueAt(volumes, t, 1.0f) * ValueAt(listener_, t, 1.0f);
      // The position is counted at the clip's own rate: 0.1 s into a 22050 Hz clip is sample 2205,
      // whatever the mix's rate.
      out[i] += gain * SampleAt(v, (t - v.start) * v.sampleRate);
    }
  }
  return out;
}

} // namespace platform
