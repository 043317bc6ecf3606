#include "game/scenes/art/sound_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game::scene_art {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source, so every run sounds the same.
class Noise {
public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
  }

private:
  uint32_t state_;
};

struct Buffer {
  std::vector<float> samples;
  int rate = 0;
  bool wrap = false; // add what runs past the end at the start (loops)

  void Add(size_t i, float v) {
    if (i < samples.size())
      samples[i] += v;
    else if (wrap && !samples.empty())
      samples[i % samples.size()] += v;
  }
  float Rate() const { return static_cast<float>(rate); }
  size_t At(float seconds) const { return static_cast<size_t>(std::max(0.0f, seconds) * Rate()); }
};

// A tone with a few harmonics, a short attack and an exponential decay.
void Tone(Buffer& b, float start, float duration, float freq, float gain, float decay,
          std::array<float, 3> harmonics = {1.0f, 0.0f, 0.0f}, float attack = 0.005f) {
  const size_t first = b.At(start);
  const size_t count = static_cast<size_t>(duration * b.Rate());
  const float fall = std::exp(-1.0f / (decay * b.Rate())); // the decay, one sample at a time
  // The sine turns by a fixed step each sample (a rotation, no sine call a sample); its second
  // and third harmonics follow from it: sin 2x = 2 sin x cos x, sin 3x = 3 sin x - 4 sin^3 x.
  const double step = static_cast<double>(kTau) * freq / b.rate;
  const double turnCos = std::cos(step);
  const double turnSin = std::sin(step);
  double sine = 0.0;
  double cosine = 1.0;
  float level = 1.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / b.Rate();
    const float env = std::min(1.0f, t / attack) * level * std::min(1.0f, (duration - t) / 0.01f);
    level *= fall;
    const auto x = static_cast<float>(sine);
    const auto y = static_cast<float>(cosine);
    const float v = harmonics[0] * x + harmonics[1] * 2.0f * x * y +
                    harmonics[2] * (3.0f * x - 4.0f * x * x * x);
    b.Add(first + i, gain * env * v);
    const double nextSine = sine * turnCos + cosine * turnSin;
    cosine = cosine * turnCos - sine * turnSin;
    sine = nextSine;
  }
}

// A click of noise through a simple high-pass, for impacts.
void Tick(Buffer& b, float start, float gain, float decay, Noise& noise) {
  const size_t first = b.At(start);
  const size_t count = static_cast<size_t>(decay * 8.0f * b.Rate());
  float previous = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / b.Rate();
    const float n = noise.Next();
    const float high = n - previous;
    previous = n;
    b.Add(first + i, gain * std::exp(-t / decay) * high);
  }
}

// A kick: a sine that falls in pitch as it fades.
void Kick(Buffer& b, float start, float gain) {
  const size_t first = b.At(start);
  const auto count = static_cast<size_t>(0.22f * b.Rate());
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / b.Rate();
    const float freq = 48.0f + 90.0f * std::exp(-t / 0.03f);
    phase += kTau * freq / b.Rate();
    const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.07f);
    b.Add(first + i, gain * env * std::sin(phase));
  }
}

// A struck bell: partials out of the harmonic series, the higher ones dying sooner.
void Bell(Buffer& b, float start, float freq, float gain, float decay) {
  const float partials[3][2] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.40f, 0.2f}};
  for (const auto& p : partials)
    Tone(b, start, std::min(decay * 4.0f / p[0] + 0.05f, 1.5f), freq * p[0], gain * p[1],
         decay / p[0], {1.0f, 0.0f, 0.0f}, 0.001f);
}

void Dice(Buffer& b, float length) {
  Noise noise(17);
  const int hits = 10;
  for (int k = 0; k < hits; ++k) {
    const float f = static_cast<float>(k) / hits;
    const float t = length * 0.8f * (1.0f - (1.0f - f) * (1.0f - f)) + 0.01f * noise.Next();
    const float gain = 0.55f * (1.0f - 0.7f * f);
    Tick(b, t, gain, 0.003f, noise);
    Tone(b, t, 0.06f, 1900.0f + 700.0f * noise.Next(), gain * 0.5f, 0.008f, {1.0f, 0.3f, 0.0f},
         0.0005f);
    Tone(b, t, 0.08f, 190.0f + 30.0f * noise.Next(), gain * 0.4f, 0.015f, {1.0f, 0.0f, 0.0f},
         0.001f);
  }
  // The die settles on the wooden plate: a soft knock.
  Kick(b, length * 0.82f, 0.25f);
  Tone(b, length * 0.82f, 0.12f, 320.0f, 0.12f, 0.03f, {1.0f, 0.5f, 0.2f}, 0.001f);
}

// A rising C major arpeggio over a warm low C, with a glitter of quick high notes at its top.
void Reward(Buffer& b) {
  const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  const float starts[4] = {0.0f, 0.08f, 0.16f, 0.26f};
  Tone(b, 0.0f, 1.0f, 523.25f, 0.14f, 0.4f, {1.0f, 0.35f, 0.1f}, 0.01f);
  for (int i = 0; i < 4; ++i)
    Tone(b, starts[i], 0.9f, notes[i], 0.22f, 0.35f, {1.0f, 0.3f, 0.1f});
  const float glitter[5] = {3136.0f, 2637.0f, 4186.0f, 3520.0f, 4698.6f};
  for (int i = 0; i < 5; ++i)
    Bell(b, 0.34f + 0.05f * static_cast<float>(i), glitter[i], 0.05f, 0.12f);
}

void Punishment(Buffer& b) {
  struct Note {
    float start, duration, from, to;
  };
  const Note notes[2] = {{0.0f, 0.45f, 220.0f, 185.0f}, {0.5f, 0.62f, 165.0f, 110.0f}};
  for (const Note& n : notes) {
    const size_t first = b.At(n.start);
    const size_t count = static_cast<size_t>(n.duration * b.Rate());
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / b.Rate();
      const float freq = n.from + (n.to - n.from) * (t / n.duration);
      phase += kTau * freq / b.Rate();
      float v = 0.0f;
      for (int h = 1; h <= 6; ++h)
        v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
      const float tremolo = 0.75f + 0.25f * std::sin(kTau * 12.0f * t);
      const float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (n.duration - t) / 0.06f);
      b.Add(first + i, 0.20f * env * tremolo * v);
    }
    Kick(b, n.start, 0.3f); // a dull thump under each note
  }
}

// Two bell strokes a fourth apart, as if a note were being handed over.
void Clue(Buffer& b) {
  Bell(b, 0.0f, 880.0f, 0.25f, 0.22f);
  Bell(b, 0.14f, 1174.7f, 0.2f, 0.2f);
}

void Click(Buffer& b) {
  Noise noise(5);
  Tick(b, 0.0f, 0.35f, 0.002f, noise);
  Tone(b, 0.0f, 0.06f, 2000.0f, 0.3f, 0.006f, {1.0f, 0.0f, 0.0f}, 0.0005f);
}

// One chord of the loop: the three notes of its pad (low to high) and its bass root.
struct Chord {
  float pad[3];
  float root;
};

// C, G, A minor, E minor, F, C, D minor, G: a progression whose last chord leads back to the
// first, so the loop never seems to end.
constexpr Chord kProgression[8] = {
    {{261.63f, 329.63f, 392.00f}, 130.81f}, {{246.94f, 293.66f, 392.00f}, 98.00f},
    {{220.00f, 261.63f, 329.63f}, 110.00f}, {{246.94f, 329.63f, 392.00f}, 82.41f},
    {{220.00f, 261.63f, 349.23f}, 87.31f},  {{261.63f, 329.63f, 392.00f}, 130.81f},
    {{220.00f, 293.66f, 349.23f}, 73.42f},  {{246.94f, 293.66f, 392.00f}, 98.00f}};
// The tune: four steps of the C major scale from C5 a bar (-1 rests), on the chord's notes.
constexpr float kScale[8] = {523.25f, 587.33f, 659.25f, 698.46f,
                             783.99f, 880.00f, 987.77f, 1046.50f};
constexpr int kTune[8][4] = {{2, 4, 2, 0}, {1, 4, 6, 4},  {5, 4, 2, -1}, {4, 6, 4, 2},
                             {3, 5, 7, 5}, {4, 2, 0, -1}, {1, 3, 5, 3},  {1, 6, 4, -1}};
constexpr int kBeatsPerPhrase = 32; // eight bars of four

// A light loop of five voices over the progression: a warm pad (two detuned voices a note), a
// bass on the first and third beats, a plucked arpeggio in eighths, a tune (in quarters in the
// first phrase, in halves in the second) and soft drums (a kick, off-beat hats, a brush on two
// and four). The tempo is chosen so that whole phrases fill the clip.
void Music(Buffer& b, float length) {
  const int phrases = std::max(1, static_cast<int>(std::lround(length / 16.0f)));
  const float beat = length / static_cast<float>(phrases * kBeatsPerPhrase);
  Noise noise(99);
  for (int p = 0; p < phrases; ++p) {
    for (int bar = 0; bar < 8; ++bar) {
      const Chord& chord = kProgression[bar];
      const float barStart = beat * static_cast<float>(p * kBeatsPerPhrase + bar * 4);
      for (float f : chord.pad) {
        for (float detune : {0.997f, 1.003f})
          Tone(b, barStart, beat * 4.3f, f * detune, 0.030f, beat * 4.0f, {1.0f, 0.2f, 0.0f},
               beat * 0.8f);
      }
      for (int k : {0, 2})
        Tone(b, barStart + beat * static_cast<float>(k), beat * 1.9f, chord.root, 0.12f,
             beat * 1.1f, {1.0f, 0.45f, 0.15f}, 0.008f);
      for (int e = 0; e < 8; ++e) {
        const int note = e % 4 == 3 ? 1 : e % 4;
        Tone(b, barStart + beat * 0.5f * static_cast<float>(e), beat * 0.9f, chord.pad[note] * 2.0f,
             0.028f, beat * 0.22f, {1.0f, 0.5f, 0.25f}, 0.002f);
      }
      const bool halves = p % 2 == 1;
      for (int k = 0; k < 4; k += halves ? 2 : 1) {
        const int note = kTune[bar][k];
        if (note >= 0)
          Tone(b, barStart + beat * static_cast<float>(k), beat * (halves ? 2.2f : 1.4f),
               kScale[note], 0.06f, beat * (halves ? 0.9f : 0.45f), {1.0f, 0.3f, 0.12f}, 0.01f);
      }
      for (int k = 0; k < 4; ++k) {
        const float t = barStart + beat * static_cast<float>(k);
        if (k % 2 == 0)
          Kick(b, t, 0.22f);
        else
          Tick(b, t, 0.05f, 0.02f, noise); // the brush
        Tick(b, t + beat * 0.5f, 0.035f, 0.004f, noise);
      }
    }
  }
}

// Every effect peaks at the same level, so none stands out of the others; the music is brought
// to a steady loudness and its few peaks above the knee are rounded off (no hard clipping).
constexpr float kEffectPeak = 0.89f; // -1 dBFS
constexpr float kMusicRms = 0.25f;   // -12 dBFS
constexpr float kLimiterKnee = 0.6f; // above it peaks bend towards kLimiterCeiling
constexpr float kLimiterCeiling = 0.95f;

void Normalize(std::vector<float>& samples, float gain) {
  for (float& s : samples)
    s *= gain;
}

void MasterEffect(std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::abs(s));
  if (peak > 1e-6f)
    Normalize(samples, kEffectPeak / peak);
}

void MasterMusic(std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples)
    sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(samples.size(), 1)));
  if (rms > 1e-6)
    Normalize(samples, kMusicRms / static_cast<float>(rms));
  const float room = kLimiterCeiling - kLimiterKnee;
  for (float& s : samples) {
    const float a = std::abs(s);
    if (a > kLimiterKnee)
      s = std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), s);
  }
}

} // namespace

std::vector<float> Synthesize(SoundKind kind, int sampleRate, float seconds) {
  Buffer b;
  b.rate = std::clamp(sampleRate, 8000, 96000);
  b.samples.assign(static_cast<size_t>(std::clamp(seconds, 0.02f, 600.0f) * b.Rate()), 0.0f);
  b.wrap = kind == SoundKind::Music;
  const float length = static_cast<float>(b.samples.size()) / b.Rate();
  switch (kind) {
  case SoundKind::Dice:
    Dice(b, length);
    break;
  case SoundKind::Reward:
    Reward(b);
    break;
  case SoundKind::Punishment:
    Punishment(b);
    break;
  case SoundKind::Clue:
    Clue(b);
    break;
  case SoundKind::Click:
    Click(b);
    break;
  case SoundKind::Music:
    Music(b, length);
    break;
  }
  if (kind == SoundKind::Music)
    MasterMusic(b.samples);
  else
    MasterEffect(b.samples);
  for (float& s : b.samples)
    s = std::clamp(s, -1.0f, 1.0f);
  return std::move(b.samples);
}

namespace {
template <SoundKind K> std::vector<float> Make(float seconds, int sampleRate) {
  return Synthesize(K, sampleRate, seconds);
}
} // namespace

engine::SoundSynthesizer SynthesizerOf(SoundKind kind) {
  switch (kind) {
  case SoundKind::Dice:
    return Make<SoundKind::Dice>;
  case SoundKind::Reward:
    return Make<SoundKind::Reward>;
  case SoundKind::Punishment:
    return Make<SoundKind::Punishment>;
  case SoundKind::Clue:
    return Make<SoundKind::Clue>;
  case SoundKind::Click:
    return Make<SoundKind::Click>;
  case SoundKind::Music:
    break;
  }
  return Make<SoundKind::Music>;
}

} // namespace game::scene_art
